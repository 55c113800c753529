#include "console/key_decoder.h"

#include "console/console.h"
#include "console/cp437.h"

namespace {

enum Key { kUp, kDown, kLeft, kRight, kHome, kEnd, kPgUp, kPgDn, kIns, kDel, kF1 };

// Scan codes of the PC keyboard: plain, with Shift, with Ctrl, with Alt.
struct ScanCodes {
    std::uint8_t plain, shift, ctrl, alt;
};
constexpr ScanCodes kEditingKeys[] = {
    {72, 72, 141, 152}, {80, 80, 145, 160}, {75, 75, 115, 155}, {77, 77, 116, 157},
    {71, 71, 119, 151}, {79, 79, 117, 159}, {73, 73, 132, 153}, {81, 81, 118, 161},
    {82, 82, 146, 162}, {83, 83, 147, 163},
};

// Letters and digits under Alt arrive as 0 and the key's scan code.
constexpr std::uint8_t kLetterScan[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                          49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

DecodeStep Key1(std::size_t consumed, DecodedKey::Kind kind, std::uint8_t code,
                std::uint8_t modifiers = 0) {
    return {consumed, true, {kind, code, modifiers}};
}
DecodeStep Nothing(std::size_t consumed) {
    return {consumed, false, {}};
}

// `key` is an editing key (kUp..kDel) or kF1 + n for function key n + 1 (0-11).
// `xtermModifier` is the second CSI parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
DecodeStep Special(std::size_t consumed, int key, int xtermModifier) {
    const int bits = xtermModifier > 1 ? xtermModifier - 1 : 0;
    const bool shift = (bits & 1) != 0;
    const bool alt = (bits & (2 | 8)) != 0;
    const bool ctrl = (bits & 4) != 0;
    const std::uint8_t modifiers = (ctrl ? kStatusCtrl : 0) | (alt ? kStatusAlt : 0);
    std::uint8_t code;
    if (key < kF1) {
        const ScanCodes& s = kEditingKeys[key];
        code = ctrl ? s.ctrl : alt ? s.alt : shift ? s.shift : s.plain;
    } else {
        const int n = key - kF1;
        if (n < 10) {
            code = static_cast<std::uint8_t>((ctrl ? 94 : alt ? 104 : shift ? 84 : 59) + n);
        } else {
            code = static_cast<std::uint8_t>((ctrl ? 137 : alt ? 139 : shift ? 135 : 133) + n - 10);
        }
    }
    return Key1(consumed, DecodedKey::Kind::Extended, code, modifiers);
}

// ESC [ number ~ (and rxvt's ^ for Ctrl, @ for Ctrl+Shift, $ for Shift).
int TildeKey(int number) {
    switch (number) {
        case 1:
        case 7:
            return kHome;
        case 2:
            return kIns;
        case 3:
            return kDel;
        case 4:
        case 8:
            return kEnd;
        case 5:
            return kPgUp;
        case 6:
            return kPgDn;
        case 11:
        case 12:
        case 13:
        case 14:
        case 15:
            return kF1 + number - 11;
        case 17:
        case 18:
        case 19:
        case 20:
        case 21:
            return kF1 + 5 + number - 17;
        case 23:
        case 24:
            return kF1 + 10 + number - 23;
        default:
            return -1;
    }
}

// Shifted function keys that some terminals (the Linux console, rxvt) send as F13 and up.
int ShiftedFunctionKey(int number) {
    switch (number) {
        case 25:
        case 26:
            return number - 25;
        case 28:
        case 29:
            return 2 + number - 28;
        case 31:
        case 32:
        case 33:
        case 34:
            return 4 + number - 31;
        default:
            return -1;
    }
}

int LetterKey(char final) {
    switch (final) {
        case 'A':
            return kUp;
        case 'B':
            return kDown;
        case 'C':
            return kRight;
        case 'D':
            return kLeft;
        case 'H':
            return kHome;
        case 'F':
            return kEnd;
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return kF1 + final - 'P';
        default:
            return -1;
    }
}

DecodeStep DecodeCsi(std::string_view bytes, bool final) {
    // bytes starts with ESC [
    if (bytes.size() >= 3 && bytes[2] == '[') {
        // The Linux console's F1-F5: ESC [ [ A..E
        if (bytes.size() < 4) return final ? Nothing(bytes.size()) : Nothing(0);
        if (bytes[3] >= 'A' && bytes[3] <= 'E') return Special(4, kF1 + bytes[3] - 'A', 1);
        return Nothing(4);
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
                params[count - 1] = params[count - 1] * 10 + (c - '0');
                if (params[count - 1] > 1000) params[count - 1] = 1000;
            }
        } else if (c == ';') {
            if (count == 0) count = 1;
            ++count;
        } else if (c >= 0x20 && c <= 0x3F) {
            continue;  // other parameter and intermediate bytes
        } else {
            break;
        }
    }
    if (i >= bytes.size()) return final ? Nothing(bytes.size()) : Nothing(0);
    const char last = bytes[i];
    const std::size_t consumed = i + 1;
    const int modifier = count >= 2 ? params[1] : 1;
    switch (last) {
        case '~': {
            const int key = TildeKey(params[0]);
            if (key >= 0) return Special(consumed, key, modifier);
            const int shifted = ShiftedFunctionKey(params[0]);
            if (shifted >= 0) return Special(consumed, kF1 + shifted, 2);
            return Nothing(consumed);
        }
        case '^':    // rxvt: Ctrl
        case '@':    // rxvt: Ctrl+Shift
        case '$': {  // rxvt: Shift
            const int key = TildeKey(params[0]);
            if (key < 0) return Nothing(consumed);
            return Special(consumed, key, last == '$' ? 2 : last == '^' ? 5 : 6);
        }
        default: {
            if (last < 0x40 || last > 0x7E) return Nothing(consumed);
            const int key = LetterKey(last);
            if (key < 0) return Nothing(consumed);
            return Special(consumed, key, modifier);
        }
    }
}

DecodeStep DecodeSs3(std::string_view bytes, bool final) {
    // ESC O [modifier digit] letter
    std::size_t i = 2;
    int modifier = 1;
    if (i < bytes.size() && bytes[i] >= '1' && bytes[i] <= '9') modifier = bytes[i++] - '0';
    if (i >= bytes.size()) return final ? Nothing(bytes.size()) : Nothing(0);
    const char c = bytes[i];
    const std::size_t consumed = i + 1;
    const int key = LetterKey(c);
    if (key >= 0) return Special(consumed, key, modifier);
    if (c == 'M') return Key1(consumed, DecodedKey::Kind::Character, 13);  // keypad Enter
    if (c >= 'p' && c <= 'y') return Key1(consumed, DecodedKey::Kind::Character, '0' + c - 'p');
    switch (c) {
        case 'k':
            return Key1(consumed, DecodedKey::Kind::Character, '+');
        case 'm':
            return Key1(consumed, DecodedKey::Kind::Character, '-');
        case 'n':
            return Key1(consumed, DecodedKey::Kind::Character, '.');
        case 'j':
            return Key1(consumed, DecodedKey::Kind::Character, '*');
        case 'o':
            return Key1(consumed, DecodedKey::Kind::Character, '/');
        default:
            return Nothing(consumed);
    }
}

DecodeStep DecodeAlt(std::uint8_t c) {
    const auto alt = [](std::uint8_t scan) {
        return Key1(2, DecodedKey::Kind::Extended, scan, kStatusAlt);
    };
    if (c >= 'a' && c <= 'z') return alt(kLetterScan[c - 'a']);
    if (c >= 'A' && c <= 'Z') return alt(kLetterScan[c - 'A']);
    if (c >= '1' && c <= '9') return alt(static_cast<std::uint8_t>(120 + c - '1'));
    if (c == '0') return alt(129);
    if (c == '-') return alt(130);
    if (c == '=') return alt(131);
    if (c == 8 || c == 127) return alt(14);
    if (c == 13) return alt(28);
    return Nothing(2);
}

DecodeStep DecodeUtf8(std::string_view bytes, bool final) {
    const auto lead = static_cast<std::uint8_t>(bytes[0]);
    std::size_t length;
    char32_t code;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return Nothing(1);
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes.size()) return final ? Nothing(bytes.size()) : Nothing(0);
        const auto b = static_cast<std::uint8_t>(bytes[i]);
        if ((b & 0xC0) != 0x80) return Nothing(i);
        code = (code << 6) | (b & 0x3F);
    }
    const int pc = UnicodeToCp437(code);
    if (pc < 0x80) return Nothing(length);
    return Key1(length, DecodedKey::Kind::Character, static_cast<std::uint8_t>(pc));
}

}  // namespace

DecodeStep DecodeKey(std::string_view bytes, bool final) {
    if (bytes.empty()) return Nothing(0);
    const auto c = static_cast<std::uint8_t>(bytes[0]);
    using Kind = DecodedKey::Kind;
    if (c == 27) {
        if (bytes.size() == 1) return final ? Key1(1, Kind::Character, 27) : Nothing(0);
        const auto next = static_cast<std::uint8_t>(bytes[1]);
        if (next == '[') return DecodeCsi(bytes, final);
        if (next == 'O') {
            // Alt+Shift+O when nothing follows within the wait.
            if (bytes.size() == 2 && final) return DecodeAlt(next);
            return DecodeSs3(bytes, final);
        }
        if (next == 27) return Key1(1, Kind::Character, 27);
        return DecodeAlt(next);
    }
    switch (c) {
        case 0:
            return Key1(1, Kind::Extended, 3, kStatusCtrl);  // Ctrl+Space / Ctrl+@
        case 3:
            return Key1(1, Kind::CtrlBreak, 0, kStatusCtrl);
        case 26:
            return Key1(1, Kind::Suspend, 0, kStatusCtrl);
        case 8:
        case 127:
            return Key1(1, Kind::Character, 8);
        case 9:
            return Key1(1, Kind::Character, 9);
        case 10:
        case 13:
            return Key1(1, Kind::Character, 13);
        default:
            break;
    }
    if (c < 32) return Key1(1, Kind::Character, c, kStatusCtrl);
    if (c < 127) return Key1(1, Kind::Character, c);
    return DecodeUtf8(bytes, final);
}
