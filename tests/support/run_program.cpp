/*
 * Runs a command as a forked child whose standard input, output and error are temporary files,
 * waits for it, then reads the output files back and removes all three. TempFile names each file
 * from the process id and a counter, so tests running side by side and repeated calls never share
 * a name.
 */
#include "run_program.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

// A file of the process's own: ctest runs tests side by side.
std::string TempFile(const char* what) {
    static int serial = 0;
    const char* dir = std::getenv("TMPDIR");
    return std::string(dir != nullptr ? dir : "/tmp") + "/tarvo_run_" + std::to_string(getpid()) +
           "_" + std::to_string(serial++) + what;
}

}  // namespace

std::string Slurp(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

ProgramRun RunProgram(const std::vector<std::string>& command, const std::string& input) {
    const std::string in = TempFile(".in"), out = TempFile(".out"), err = TempFile(".err");
    std::ofstream(in, std::ios::binary) << input;
    ProgramRun run;
    const pid_t child = fork();
    if (child == 0) {
        const int files[3] = {open(in.c_str(), O_RDONLY),
                              open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600),
                              open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600)};
        for (int fd = 0; fd < 3; ++fd) {
            // A redirection that fails ends the child with 126, and a failed exec with 127. Both
            // are normal exits, so the caller sees them as that status.
            if (files[fd] < 0 || dup2(files[fd], fd) < 0) _exit(126);
        }
        std::vector<char*> argv;
        for (const std::string& arg : command) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int raw = 0;
    // A failed fork, a failed wait or a death by signal leaves the status at -1. The files are
    // still read, so output written before a crash is returned.
    if (child > 0 && waitpid(child, &raw, 0) == child && WIFEXITED(raw)) {
        run.status = WEXITSTATUS(raw);
    }
    run.out = Slurp(out);
    run.err = Slurp(err);
    for (const std::string& path : {in, out, err}) std::remove(path.c_str());
    return run;
}
