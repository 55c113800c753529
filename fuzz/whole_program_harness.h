// Drives the whole program on the headless console one key at a time and checks, at every
// wait for a key, what must always hold: the bar on an input row, the base quantities within
// the entry limits, every row a finite number, every dialog giving the screen back cell for
// cell, the line editor writing nothing outside its field, and the program ending only
// through the exit question or Ctrl+C. A broken rule prints the recent keys and the screen
// and aborts, so a fuzzer or a test sees it as a crash.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace wholeprogram {

struct ScriptedKey {
    enum class Kind : std::uint8_t { Plain, Extended, CtrlBreak };
    Kind kind = Kind::Plain;
    std::uint8_t code = 0;       // character, or scan code of an extended key
    std::uint8_t modifiers = 0;  // kStatusCtrl / kStatusAlt
};

// Hands out the next key; false when the script has run out.
using KeySource = std::function<bool(ScriptedKey&)>;

enum class Ending {
    OutOfKeys,  // the program was still running when the script ended
    Farewell,   // the exit question was answered and the farewell screen closed
    CtrlBreak,  // Ctrl+C ended the program
};

struct RunResult {
    Ending ending = Ending::OutOfKeys;
    std::uint64_t keys = 0;  // keys delivered in this run
    // Waits seen at the sheet, in an edit, the help, the exit question, a range alert and the
    // farewell: what the keys reached.
    std::uint64_t waits[6] = {};
};

// Runs the program from its start-up until it ends or the keys run out.
RunResult Run(bool monochrome, const KeySource& next);

// The keys a fuzz input stands for: most bytes pick a key of the program's interest, a few
// prefixes give any plain or extended code, and one gives Ctrl+C.
bool KeyFromBytes(const std::uint8_t*& data, const std::uint8_t* end, ScriptedKey& key);

// A key drawn by `random` (any 64-bit generator output) with the weights of a hurried user.
ScriptedKey RandomKey(std::uint64_t random, bool allowCtrlBreak);

}  // namespace wholeprogram
