// Kept apart from the emulator: the terminfo header defines macros that clash with it.
#include "terminfo_string.h"

#include <term.h>
#include <unistd.h>

std::string TerminfoString(const std::string& term, const char* capability) {
    TERMINAL* previous = cur_term;
    int error = 0;
    if (setupterm(term.c_str(), STDERR_FILENO, &error) != 0) return {};
    const char* value = tigetstr(capability);
    std::string bytes = (value == nullptr || value == reinterpret_cast<char*>(-1)) ? "" : value;
    del_curterm(cur_term);
    set_curterm(previous);
    return bytes;
}
