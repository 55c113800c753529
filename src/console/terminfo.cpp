#include "console/terminfo.h"

#include <curses.h>
#include <term.h>

namespace terminfo {

bool Load(const char* terminalName) {
    int error = 0;
    return setupterm(terminalName, 1, &error) == OK && error == 1;
}

std::string String(const char* capability) {
    const char* value = tigetstr(capability);
    if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
    return value;
}

std::string Param(const std::string& capability, int p1, int p2) {
    if (capability.empty()) return {};
    const char* value = tiparm(capability.c_str(), p1, p2);
    return value == nullptr ? std::string() : std::string(value);
}

int Number(const char* capability) {
    return tigetnum(capability);
}

bool Flag(const char* capability) {
    return tigetflag(capability) > 0;
}

}  // namespace terminfo
