#include "editor/line_editor.h"

#include "console/console.h"
#include "screen/keyboard.h"

namespace {

constexpr std::size_t kMaxText = 255;
constexpr std::uint8_t kConsumedKey = 255;  // `key` after a character the editor took in

// The codes 32 to 125: what may be typed when the caller allows nothing in particular.
constexpr CharSet kDefaultAllowed = [] {
    CharSet set;
    for (int code = 32; code <= 125; ++code) set.bytes[code / 8] |= 1u << (code % 8);
    return set;
}();

bool Contains(const CharSet& set, std::uint8_t code) {
    return (set.bytes[code / 8] >> (code % 8)) & 1u;
}

bool IsEmpty(const CharSet& set) {
    for (std::uint8_t byte : set.bytes)
        if (byte != 0) return false;
    return true;
}

// Plain ASCII and the six Nordic letters of code page 437 (a/A diaeresis, a/A ring,
// o/O diaeresis) can enter the text.
bool IsTypable(std::uint8_t code) {
    if (code >= 32 && code <= 126) return true;
    return code == 132 || code == 134 || code == 142 || code == 143 || code == 148 || code == 153;
}

// Text positions are 1-based; deleting or copying past the end touches only what is there,
// and inserting past the end appends.
void DeleteAt(std::string& text, int position, int count) {
    if (position < 1 || count <= 0 || static_cast<std::size_t>(position) > text.size()) return;
    text.erase(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(count));
}

void InsertAt(std::string& text, char ch, int position) {
    std::size_t index = position < 1 ? 0 : static_cast<std::size_t>(position - 1);
    if (index > text.size()) index = text.size();
    text.insert(index, 1, ch);
    if (text.size() > kMaxText) text.resize(kMaxText);
}

std::string CopyOf(const std::string& text, int position, int count) {
    if (position < 1 || count <= 0 || static_cast<std::size_t>(position) > text.size()) return {};
    return text.substr(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(count));
}

void WriteAt(const std::string& s, int column, int row, int foreColour, int backColour,
             bool clearToEol) {
    MoveCursor(column, row);
    if (clearToEol) ClearToEndOfLine();
    SetTextColour(foreColour);
    SetTextBackground(backColour);
    WriteText(s);
}

std::string RepeatChar(char ch, int n) {
    return std::string(static_cast<std::size_t>(n), ch);
}

struct EditState {
    std::string workText;
    CharSet allowedSet;
    CharSet terminatorSet;
    std::int16_t cursorColumn = 0;
    std::int16_t firstVisible = 1;
    std::int16_t shownLength = 0;
    // The field's place and look, as the caller gave them.
    std::int16_t maxLength = 0;
    std::int16_t width = 0;
    std::int16_t column = 0;
    int row = 0;
    int foreColour = 0;
    int backColour = 0;

    int Length() const { return static_cast<int>(workText.size()); }
    int Position() const { return firstVisible + cursorColumn; }

    // Cursor in the window's last column: after the text when there is room for one more
    // character, on the last character otherwise.
    void PlaceAtEnd() {
        const int length = Length();
        if (length < width) {
            cursorColumn = static_cast<std::int16_t>(length);
            firstVisible = 1;
            return;
        }
        cursorColumn = static_cast<std::int16_t>(width - 1);
        firstVisible = 1;
        while (firstVisible + cursorColumn < length) ++firstVisible;
        if (firstVisible + cursorColumn < maxLength) ++firstVisible;
    }

    void RedrawField(char pad) const {
        const std::string visible = CopyOf(workText, firstVisible, width);
        const std::string shown = CopyOf(visible + RepeatChar(pad, width), 1, shownLength);
        WriteAt(shown, column, row, foreColour, backColour, false);
    }

    void Type(std::uint8_t ch) {
        const int p = Position();
        if (!Contains(allowedSet, ch) || p > maxLength) return;
        if (p == maxLength) DeleteAt(workText, maxLength, 1);
        // The cursor may step one column past the window; from there the text scrolls.
        if (cursorColumn < width)
            ++cursorColumn;
        else
            ++firstVisible;
        const int next = Position();
        if (!g_screenKeyboard.keyboardFlags.insert) DeleteAt(workText, next - 1, 1);
        InsertAt(workText, static_cast<char>(ch), next - 1);
        RedrawField('_');
    }

    void Backspace() {
        const int p = Position();
        if (p < 2) return;
        DeleteAt(workText, p - 1, 1);
        if (cursorColumn > 0)
            --cursorColumn;
        else
            --firstVisible;
        RedrawField('_');
    }

    void ExtendedKey(std::uint8_t code) {
        const int p = Position();
        switch (code) {
            case kHome:
                cursorColumn = 0;
                firstVisible = 1;
                RedrawField('_');
                break;
            case kLeft:
                if (cursorColumn > 0) {
                    --cursorColumn;
                } else if (firstVisible > 1) {
                    --firstVisible;
                    RedrawField('_');
                }
                break;
            case kRight:
                if (p > Length()) break;
                if (cursorColumn < width - 1) {
                    ++cursorColumn;
                } else if (p < maxLength) {
                    ++firstVisible;
                    RedrawField('_');
                }
                break;
            case kEnd:
                PlaceAtEnd();
                RedrawField('_');
                break;
            case kDel:
                if (p <= Length()) {
                    DeleteAt(workText, p, 1);
                    RedrawField('_');
                }
                break;
            case kCtrlEnd:
                DeleteAt(workText, p, maxLength);
                RedrawField('_');
                break;
            case kCtrlHome:
                DeleteAt(workText, 1, p - 1);
                cursorColumn = 0;
                firstVisible = 1;
                RedrawField('_');
                break;
            default:
                break;
        }
    }
};

}  // namespace

void EditLine(std::string& fieldText, std::int16_t maxLength, std::int16_t width,
              std::int16_t column, std::uint16_t row, int foreColour, int backColour,
              bool upperCase, std::uint8_t startPosition, CharSet allowed, CharSet terminators,
              std::uint8_t& key) {
    EditState edit;
    edit.allowedSet = allowed;
    edit.terminatorSet = terminators;
    edit.workText = fieldText.substr(0, kMaxText);
    edit.maxLength = maxLength;
    edit.width = width;
    edit.column = column;
    edit.row = row & 0xFF;
    edit.foreColour = foreColour & 0xFF;
    edit.backColour = backColour & 0xFF;
    edit.shownLength = width <= maxLength ? width : maxLength;
    if (IsEmpty(edit.allowedSet)) edit.allowedSet = kDefaultAllowed;

    if (startPosition == 0) {
        edit.PlaceAtEnd();
    } else if (startPosition < width) {
        edit.cursorColumn = startPosition;
        edit.firstVisible = 1;
    } else {
        edit.cursorColumn = static_cast<std::int16_t>(width / 2);
        edit.firstVisible = static_cast<std::int16_t>(startPosition - width / 2);
    }
    edit.RedrawField('_');

    for (;;) {
        MoveCursor(column + edit.cursorColumn, edit.row);
        std::uint8_t k;
        do {
            k = PollKey();
            key = k;
        } while (k == NoKey);

        const bool extended = g_screenKeyboard.extendedKey;
        if (!extended && upperCase && k >= 'a' && k <= 'z') {
            k = static_cast<std::uint8_t>(k - 'a' + 'A');
            key = k;
        }
        if (extended) {
            edit.ExtendedKey(k);
        } else if (IsTypable(k)) {
            edit.Type(k);
            key = kConsumedKey;
        } else if (k == kBackspace) {
            key = kConsumedKey;
            edit.Backspace();
        }
        if (Contains(edit.terminatorSet, key)) break;
    }

    fieldText = edit.workText.substr(0, static_cast<std::size_t>(maxLength));
    edit.RedrawField(' ');
}
