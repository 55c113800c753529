#include "job_shell.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

void BecomeJobShell(int terminal, bool inBackground, int pidPipe) {
    static volatile sig_atomic_t foregroundAsked = 0;
    struct sigaction ask {};
    ask.sa_handler = [](int) { foregroundAsked = 1; };
    sigaction(kJobToForegroundSignal, &ask, nullptr);
    signal(SIGTTOU, SIG_IGN);  // a shell may hand the terminal over
    const pid_t job = fork();
    if (job == 0) {
        setpgid(0, 0);
        if (!inBackground) tcsetpgrp(terminal, getpid());
        signal(SIGTTOU, SIG_DFL);
        signal(kJobToForegroundSignal, SIG_DFL);
        return;  // on to run the program
    }
    setpgid(job, job);
    [[maybe_unused]] const ssize_t written = write(pidPipe, &job, sizeof job);
    for (;;) {
        int status = 0;
        if (waitpid(job, &status, 0) == job) {
            if (WIFEXITED(status)) _exit(WEXITSTATUS(status));
            signal(WTERMSIG(status), SIG_DFL);
            kill(getpid(), WTERMSIG(status));
            _exit(128 + WTERMSIG(status));
        }
        if (errno == EINTR && foregroundAsked) {
            foregroundAsked = 0;
            tcsetpgrp(terminal, job);
            kill(-job, SIGCONT);
        }
    }
}
