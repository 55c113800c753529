// Terminal input bytes to PC keys, by tables: the sequences of xterm, screen/tmux, the Linux
// console and rxvt, the terminal's own key strings from terminfo, control codes, Alt (sent
// as an Esc prefix) and UTF-8 letters.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct DecodedKey {
    // Suspend is Ctrl+Z, which the PC keyboard would hand the program but a terminal user
    // expects to stop it.
    enum class Kind : std::uint8_t { Character, Extended, CtrlBreak, Suspend };
    Kind kind = Kind::Character;
    std::uint8_t code = 0;       // character code, or scan code of an extended key
    std::uint8_t modifiers = 0;  // kStatusCtrl / kStatusAlt bits
};

struct DecodeStep {
    std::size_t consumed = 0;  // 0: the bytes may be the start of a longer sequence
    bool hasKey = false;       // false when the bytes consumed mean nothing to the PC
    DecodedKey key;
};

// The PC's cursor, editing and function keys, as terminals name them.
enum class PcKey : std::uint8_t {
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Insert,
    Delete,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};
inline constexpr std::size_t kPcKeyCount = static_cast<std::size_t>(PcKey::F12) + 1;

// The terminal's own sequence for each key (terminfo's kcuu1, kf1, ...; "" when it has none),
// tried before the common ones, for terminals whose keys differ. Only escape sequences are
// kept: a single byte such as DEL means its own key here.
class TerminalKeys {
  public:
    TerminalKeys() = default;
    explicit TerminalKeys(const std::array<std::string, kPcKeyCount>& sequences);
    const std::string& operator[](PcKey key) const {
        return sequences_[static_cast<std::size_t>(key)];
    }

  private:
    std::array<std::string, kPcKeyCount> sequences_;
};

// Decodes the first key in `bytes` (not empty), with the terminal's own key sequences when
// there are any. Unless `final` is set, a prefix of a longer sequence consumes nothing, so the
// caller can wait a moment for the rest; with `final` a lone Esc is the Esc key and an
// unfinished sequence is dropped.
DecodeStep DecodeKey(std::string_view bytes, bool final,
                     const TerminalKeys* terminalKeys = nullptr);
