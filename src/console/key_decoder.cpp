#include "console/key_decoder.h"

#include <algorithm>
#include <optional>

#include "charset/cp437.h"
#include "charset/utf8.h"
#include "console/console.h"
#include "console/scan_codes.h"

namespace {

using Kind = DecodedKey::Kind;

// --- what the PC makes of a key -------------------------------------------------------------

// Scan codes of the PC keyboard: plain, with Shift, with Ctrl, with Alt.
struct ScanCodes {
    std::uint8_t plain, shift, ctrl, alt;
};
// A cursor or editing key gives its plain code with Shift.
constexpr ScanCodes CursorKey(std::uint8_t plain, std::uint8_t ctrl, std::uint8_t alt) {
    return {plain, plain, ctrl, alt};
}
// F1 to F12 by number, in the rows of the plain and the modified function keys.
constexpr ScanCodes FunctionKeyCodes(int number) {
    return {scan::FunctionKey(number), scan::FunctionKey(number, scan::kShiftF1, scan::kShiftF11),
            scan::FunctionKey(number, scan::kCtrlF1, scan::kCtrlF11),
            scan::FunctionKey(number, scan::kAltF1, scan::kAltF11)};
}
// In the order of PcKey.
constexpr ScanCodes kScanCodes[kPcKeyCount] = {
    CursorKey(scan::kUp, scan::kCtrlUp, scan::kAltUp),
    CursorKey(scan::kDown, scan::kCtrlDown, scan::kAltDown),
    CursorKey(scan::kLeft, scan::kCtrlLeft, scan::kAltLeft),
    CursorKey(scan::kRight, scan::kCtrlRight, scan::kAltRight),
    CursorKey(scan::kHome, scan::kCtrlHome, scan::kAltHome),
    CursorKey(scan::kEnd, scan::kCtrlEnd, scan::kAltEnd),
    CursorKey(scan::kPgUp, scan::kCtrlPgUp, scan::kAltPgUp),
    CursorKey(scan::kPgDn, scan::kCtrlPgDn, scan::kAltPgDn),
    CursorKey(scan::kIns, scan::kCtrlIns, scan::kAltIns),
    CursorKey(scan::kDel, scan::kCtrlDel, scan::kAltDel),
    FunctionKeyCodes(1),
    FunctionKeyCodes(2),
    FunctionKeyCodes(3),
    FunctionKeyCodes(4),
    FunctionKeyCodes(5),
    FunctionKeyCodes(6),
    FunctionKeyCodes(7),
    FunctionKeyCodes(8),
    FunctionKeyCodes(9),
    FunctionKeyCodes(10),
    FunctionKeyCodes(11),
    FunctionKeyCodes(12),
};

// xterm's modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
constexpr int kNoModifier = 1;
constexpr int kShiftModifier = 2;
constexpr int kCtrlModifier = 5;
constexpr int kCtrlShiftModifier = 6;

// --- the sequences --------------------------------------------------------------------------

template <typename From, typename To>
struct Entry {
    From from;
    To to;
};

template <typename From, typename To, std::size_t N>
std::optional<To> Find(const Entry<From, To> (&table)[N], From from) {
    for (const Entry<From, To>& e : table) {
        if (e.from == from) return e.to;
    }
    return std::nullopt;
}

// ESC [ number ~ (and rxvt's ^ for Ctrl, @ for Ctrl+Shift, $ for Shift).
constexpr Entry<int, PcKey> kTildeKeys[] = {
    {1, PcKey::Home},   {2, PcKey::Insert},   {3, PcKey::Delete}, {4, PcKey::End},
    {5, PcKey::PageUp}, {6, PcKey::PageDown}, {7, PcKey::Home},   {8, PcKey::End},
    {11, PcKey::F1},    {12, PcKey::F2},      {13, PcKey::F3},    {14, PcKey::F4},
    {15, PcKey::F5},    {17, PcKey::F6},      {18, PcKey::F7},    {19, PcKey::F8},
    {20, PcKey::F9},    {21, PcKey::F10},     {23, PcKey::F11},   {24, PcKey::F12},
};

// Shifted function keys that some terminals (the Linux console, rxvt) send as F13 and up.
constexpr Entry<int, PcKey> kShiftedFunctionKeys[] = {
    {25, PcKey::F1}, {26, PcKey::F2}, {28, PcKey::F3}, {29, PcKey::F4},
    {31, PcKey::F5}, {32, PcKey::F6}, {33, PcKey::F7}, {34, PcKey::F8},
};

// ESC [ letter and ESC O letter.
constexpr Entry<char, PcKey> kLetterKeys[] = {
    {'A', PcKey::Up},   {'B', PcKey::Down}, {'C', PcKey::Right}, {'D', PcKey::Left},
    {'H', PcKey::Home}, {'F', PcKey::End},  {'P', PcKey::F1},    {'Q', PcKey::F2},
    {'R', PcKey::F3},   {'S', PcKey::F4},
};

// The Linux console's F1-F5: ESC [ [ letter.
constexpr Entry<char, PcKey> kLinuxFunctionKeys[] = {
    {'A', PcKey::F1}, {'B', PcKey::F2}, {'C', PcKey::F3}, {'D', PcKey::F4}, {'E', PcKey::F5},
};

// The numeric keypad in application mode: ESC O letter -> the character of the key.
constexpr Entry<char, std::uint8_t> kKeypadKeys[] = {
    {'M', 13},  {'p', '0'}, {'q', '1'}, {'r', '2'}, {'s', '3'}, {'t', '4'}, {'u', '5'}, {'v', '6'},
    {'w', '7'}, {'x', '8'}, {'y', '9'}, {'k', '+'}, {'m', '-'}, {'n', '.'}, {'j', '*'}, {'o', '/'},
};

// Alt with Backspace or Enter (DEL and CR from a terminal).
constexpr Entry<char, std::uint8_t> kAltControlKeys[] = {
    {8, scan::kAltBackspace},
    {127, scan::kAltBackspace},
    {13, scan::kAltEnter},
};

// Control codes with a meaning of their own; the others are Ctrl and a letter.
constexpr Entry<std::uint8_t, DecodedKey> kControlKeys[] = {
    {0, {Kind::Extended, scan::kCtrlAt, kStatusCtrl}},  // Ctrl+Space / Ctrl+@
    {3, {Kind::CtrlBreak, 0, kStatusCtrl}},
    {26, {Kind::Suspend, 0, kStatusCtrl}},
    {8, {Kind::Character, 8, 0}},
    {127, {Kind::Character, 8, 0}},
    {9, {Kind::Character, 9, 0}},
    {10, {Kind::Character, 13, 0}},
    {13, {Kind::Character, 13, 0}},
};

// --- steps ----------------------------------------------------------------------------------

DecodeStep KeyStep(std::size_t consumed, const DecodedKey& key) {
    return {consumed, true, key};
}
DecodeStep Skip(std::size_t consumed) {
    return {consumed, false, {}};
}
// Too short to tell: wait for more, or drop what came when nothing more will.
DecodeStep Unfinished(std::string_view bytes, bool final) {
    return final ? Skip(bytes.size()) : Skip(0);
}

DecodeStep PcKeyStep(std::size_t consumed, PcKey key, int xtermModifier) {
    const int bits = xtermModifier > 1 ? xtermModifier - 1 : 0;
    const bool shift = (bits & 1) != 0;
    const bool alt = (bits & (2 | 8)) != 0;
    const bool ctrl = (bits & 4) != 0;
    const ScanCodes& s = kScanCodes[static_cast<std::size_t>(key)];
    const std::uint8_t code = ctrl ? s.ctrl : alt ? s.alt : shift ? s.shift : s.plain;
    const std::uint8_t modifiers = (ctrl ? kStatusCtrl : 0) | (alt ? kStatusAlt : 0);
    return KeyStep(consumed, {Kind::Extended, code, modifiers});
}

// --- decoding -------------------------------------------------------------------------------

// The terminal's own key strings: a whole one is its key; the start of one waits.
std::optional<DecodeStep> DecodeTerminalKey(std::string_view bytes, bool final,
                                            const TerminalKeys& terminalKeys) {
    bool couldGrow = false;
    for (std::size_t i = 0; i < kPcKeyCount; ++i) {
        const std::string& sequence = terminalKeys[static_cast<PcKey>(i)];
        if (sequence.empty()) continue;
        if (bytes.starts_with(sequence)) {
            return PcKeyStep(sequence.size(), static_cast<PcKey>(i), kNoModifier);
        }
        if (std::string_view(sequence).starts_with(bytes)) couldGrow = true;
    }
    if (couldGrow && !final) return Skip(0);
    return std::nullopt;
}

// ESC [ parameters final, with the parameters read as xterm sends them.
DecodeStep DecodeCsi(std::string_view bytes, bool final) {
    if (bytes.size() >= 3 && bytes[2] == '[') {
        if (bytes.size() < 4) return Unfinished(bytes, final);
        const std::optional<PcKey> key = Find(kLinuxFunctionKeys, bytes[3]);
        return key ? PcKeyStep(4, *key, kNoModifier) : Skip(4);
    }
    int params[4] = {0, 0, 0, 0};
    int count = 0;
    std::size_t i = 2;
    for (; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c >= '0' && c <= '9') {
            if (count == 0) count = 1;
            // Parameters past the fourth are read and ignored; each is capped so a long run
            // of digits cannot overflow.
            if (count <= 4) {
                params[count - 1] = std::min(params[count - 1] * 10 + (c - '0'), 1000);
            }
        } else if (c == ';') {
            if (count == 0) count = 1;
            ++count;
        } else if (c < 0x20 || c > 0x3F) {
            break;  // past the parameter and intermediate bytes
        }
    }
    if (i >= bytes.size()) return Unfinished(bytes, final);
    const char last = bytes[i];
    const std::size_t consumed = i + 1;
    const int modifier = count >= 2 ? params[1] : kNoModifier;
    switch (last) {
        case '~': {
            if (const auto key = Find(kTildeKeys, params[0])) {
                return PcKeyStep(consumed, *key, modifier);
            }
            if (const auto key = Find(kShiftedFunctionKeys, params[0])) {
                return PcKeyStep(consumed, *key, kShiftModifier);
            }
            return Skip(consumed);
        }
        case '^':    // rxvt: Ctrl
        case '@':    // rxvt: Ctrl+Shift
        case '$': {  // rxvt: Shift
            const auto key = Find(kTildeKeys, params[0]);
            if (!key) return Skip(consumed);
            return PcKeyStep(consumed, *key,
                             last == '$'   ? kShiftModifier
                             : last == '^' ? kCtrlModifier
                                           : kCtrlShiftModifier);
        }
        default: {
            const auto key = Find(kLetterKeys, last);
            return key ? PcKeyStep(consumed, *key, modifier) : Skip(consumed);
        }
    }
}

// ESC O [modifier digit] letter.
DecodeStep DecodeSs3(std::string_view bytes, bool final) {
    std::size_t i = 2;
    int modifier = kNoModifier;
    if (i < bytes.size() && bytes[i] >= '1' && bytes[i] <= '9') modifier = bytes[i++] - '0';
    if (i >= bytes.size()) return Unfinished(bytes, final);
    const char c = bytes[i];
    const std::size_t consumed = i + 1;
    if (const auto key = Find(kLetterKeys, c)) return PcKeyStep(consumed, *key, modifier);
    if (const auto character = Find(kKeypadKeys, c)) {
        return KeyStep(consumed, {Kind::Character, *character, 0});
    }
    return Skip(consumed);
}

// Alt with a key arrives as Esc and the key; the PC gives 0 and a scan code: a letter's key
// whatever its case, one of the top row's own, or Backspace's or Enter's.
std::optional<std::uint8_t> AltScanCode(char c) {
    if (c >= 'a' && c <= 'z') return scan::LetterKey(static_cast<char>(c - 'a' + 'A'));
    if (c >= 'A' && c <= 'Z') return scan::LetterKey(c);
    if (const std::uint8_t code = scan::AltTopRowKey(c); code != 0) return code;
    return Find(kAltControlKeys, c);
}

DecodeStep DecodeAlt(char c) {
    const auto code = AltScanCode(c);
    return code ? KeyStep(2, {Kind::Extended, *code, kStatusAlt}) : Skip(2);
}

// A character typed in UTF-8, once its bytes are all in; the charset library decides what is
// well formed (no overlong form, no surrogate), a broken sequence is dropped.
DecodeStep DecodeUtf8(std::string_view bytes, bool final) {
    const auto lead = static_cast<std::uint8_t>(bytes[0]);
    const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length == 1 || lead > 0xF4) return Skip(1);
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes.size()) return Unfinished(bytes, final);
        if ((static_cast<std::uint8_t>(bytes[i]) & 0xC0) != 0x80) return Skip(i);
    }
    std::size_t wellFormed = 0;
    const char32_t code = FirstUtf8Character(bytes.substr(0, length), wellFormed);
    if (wellFormed != length) return Skip(length);
    const int pc = UnicodeToCp437(code);
    if (pc < 0x80) return Skip(length);
    return KeyStep(length, {Kind::Character, static_cast<std::uint8_t>(pc), 0});
}

DecodeStep DecodeEscape(std::string_view bytes, bool final, const TerminalKeys* terminalKeys) {
    if (bytes.size() == 1) return final ? KeyStep(1, {Kind::Character, 27, 0}) : Skip(0);
    if (terminalKeys != nullptr) {
        if (const auto own = DecodeTerminalKey(bytes, final, *terminalKeys)) return *own;
    }
    const char next = bytes[1];
    if (next == '[') return DecodeCsi(bytes, final);
    if (next == 'O') {
        // Alt+Shift+O when nothing follows within the wait.
        if (bytes.size() == 2 && final) return DecodeAlt(next);
        return DecodeSs3(bytes, final);
    }
    if (next == 27) return KeyStep(1, {Kind::Character, 27, 0});
    return DecodeAlt(next);
}

}  // namespace

TerminalKeys::TerminalKeys(const std::array<std::string, kPcKeyCount>& sequences) {
    for (std::size_t i = 0; i < kPcKeyCount; ++i) {
        const std::string& s = sequences[i];
        sequences_[i] = s.size() >= 2 && s[0] == 27 ? s : std::string();
    }
}

DecodeStep DecodeKey(std::string_view bytes, bool final, const TerminalKeys* terminalKeys) {
    if (bytes.empty()) return Skip(0);
    const auto c = static_cast<std::uint8_t>(bytes[0]);
    if (c == 27) return DecodeEscape(bytes, final, terminalKeys);
    if (const auto key = Find(kControlKeys, c)) return KeyStep(1, *key);
    if (c < 32) return KeyStep(1, {Kind::Character, c, kStatusCtrl});
    if (c < 127) return KeyStep(1, {Kind::Character, c, 0});
    return DecodeUtf8(bytes, final);
}
