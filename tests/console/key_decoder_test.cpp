#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "console/scan_codes.h"

namespace {

using Kind = DecodedKey::Kind;
constexpr std::uint8_t C = kStatusCtrl;
constexpr std::uint8_t A = kStatusAlt;

struct Case {
    const char* terminal;
    std::string bytes;
    Kind kind;
    int code;  // -1: dropped
    std::uint8_t modifiers;
};

const Case kCases[] = {
    // function keys
    {"xterm", "\x1bOP", Kind::Extended, scan::kF1, 0},
    {"xterm", "\x1bOS", Kind::Extended, scan::FunctionKey(4), 0},
    {"xterm", "\x1b[15~", Kind::Extended, scan::FunctionKey(5), 0},
    {"xterm", "\x1b[21~", Kind::Extended, scan::FunctionKey(10), 0},
    {"xterm", "\x1b[23~", Kind::Extended, scan::kF11, 0},
    {"xterm", "\x1b[24~", Kind::Extended, scan::FunctionKey(12), 0},
    {"xterm", "\x1b[1;2P", Kind::Extended, scan::kShiftF1, 0},
    {"xterm", "\x1b[1;5P", Kind::Extended, scan::kCtrlF1, C},
    {"xterm", "\x1b[24;3~", Kind::Extended, scan::FunctionKey(12, scan::kAltF1, scan::kAltF11), A},
    {"linux", "\x1b[[A", Kind::Extended, scan::kF1, 0},
    {"linux", "\x1b[[E", Kind::Extended, scan::FunctionKey(5), 0},
    {"linux", "\x1b[25~", Kind::Extended, scan::kShiftF1, 0},
    {"rxvt", "\x1b[11~", Kind::Extended, scan::kF1, 0},
    // cursor and editing keys
    {"xterm", "\x1b[A", Kind::Extended, scan::kUp, 0},
    {"xterm app", "\x1bOB", Kind::Extended, scan::kDown, 0},
    {"xterm", "\x1b[D", Kind::Extended, scan::kLeft, 0},
    {"xterm", "\x1b[C", Kind::Extended, scan::kRight, 0},
    {"xterm", "\x1b[H", Kind::Extended, scan::kHome, 0},
    {"xterm app", "\x1bOF", Kind::Extended, scan::kEnd, 0},
    {"screen", "\x1b[1~", Kind::Extended, scan::kHome, 0},
    {"screen", "\x1b[4~", Kind::Extended, scan::kEnd, 0},
    {"rxvt", "\x1b[7~", Kind::Extended, scan::kHome, 0},
    {"rxvt", "\x1b[8~", Kind::Extended, scan::kEnd, 0},
    {"xterm", "\x1b[5~", Kind::Extended, scan::kPgUp, 0},
    {"xterm", "\x1b[6~", Kind::Extended, scan::kPgDn, 0},
    {"xterm", "\x1b[2~", Kind::Extended, scan::kIns, 0},
    {"xterm", "\x1b[3~", Kind::Extended, scan::kDel, 0},
    {"xterm", "\x1b[1;5H", Kind::Extended, scan::kCtrlHome, C},
    {"xterm", "\x1b[1;5F", Kind::Extended, scan::kCtrlEnd, C},
    {"rxvt", "\x1b[7^", Kind::Extended, scan::kCtrlHome, C},
    {"rxvt", "\x1b[8^", Kind::Extended, scan::kCtrlEnd, C},
    {"xterm", "\x1b[1;5D", Kind::Extended, scan::kCtrlLeft, C},
    {"xterm", "\x1b[1;3A", Kind::Extended, scan::kAltUp, A},
    {"xterm", "\x1b[1;2A", Kind::Extended, scan::kUp, 0},
    // Enter, Backspace, Tab, control codes
    {"any", "\r", Kind::Character, 13, 0},
    {"any", "\n", Kind::Character, 13, 0},
    {"xterm app", "\x1bOM", Kind::Character, 13, 0},
    {"xterm", "\x7f", Kind::Character, 8, 0},
    {"linux", "\x08", Kind::Character, 8, 0},
    {"any", "\t", Kind::Character, 9, 0},
    {"any", "\x01", Kind::Character, 1, C},
    {"any", "\x1a", Kind::Suspend, 0, C},
    {"any", std::string(1, '\0'), Kind::Extended, scan::kCtrlAt, C},
    {"any", "\x03", Kind::CtrlBreak, 0, C},
    // Alt as an Esc prefix
    {"xterm",
     "\x1b"
     "c",
     Kind::Extended, scan::LetterKey('C'), A},
    {"xterm",
     "\x1b"
     "C",
     Kind::Extended, scan::LetterKey('C'), A},
    {"xterm",
     "\x1b"
     "q",
     Kind::Extended, scan::LetterKey('Q'), A},
    {"xterm",
     "\x1b"
     "m",
     Kind::Extended, scan::LetterKey('M'), A},
    {"xterm",
     "\x1b"
     "1",
     Kind::Extended, scan::AltTopRowKey('1'), A},
    {"xterm",
     "\x1b"
     "0",
     Kind::Extended, scan::AltTopRowKey('0'), A},
    {"xterm",
     "\x1b"
     "*",
     Kind::Character, -1, 0},
    // printable text and UTF-8 letters of code page 437
    {"any", "5", Kind::Character, '5', 0},
    {"any", "E", Kind::Character, 'E', 0},
    {"utf-8", "\xc3\xa4", Kind::Character, 0x84, 0},
    {"utf-8", "\xc3\xa5", Kind::Character, 0x86, 0},
    {"utf-8", "\xc3\x84", Kind::Character, 0x8E, 0},
    {"utf-8", "\xc3\x85", Kind::Character, 0x8F, 0},
    {"utf-8", "\xc3\xb6", Kind::Character, 0x94, 0},
    {"utf-8", "\xc3\x96", Kind::Character, 0x99, 0},
    {"utf-8", "\xe2\x82\xac", Kind::Character, -1, 0},  // the euro sign: no such PC character
    {"utf-8", "\xf0\x9f\x98\x80", Kind::Character, -1, 0},
    {"broken", "\xff", Kind::Character, -1, 0},
    // an overlong form of a letter and a surrogate are not characters: dropped whole
    {"overlong", "\xe0\x83\xa4", Kind::Character, -1, 0},
    {"overlong", "\xc1\xa4", Kind::Character, -1, 0},
    {"surrogate", "\xed\xa0\x80", Kind::Character, -1, 0},
    // unknown sequences are swallowed whole
    {"xterm", "\x1b[99~", Kind::Character, -1, 0},
    {"xterm", "\x1b[?1;2c", Kind::Character, -1, 0},
    // parameters past the fourth, long or not, are ignored and never written anywhere
    {"xterm", "\x1b[;;;;9A", Kind::Extended, scan::kUp, 0},
    {"xterm", "\x1b[1;5;1;1;99999999A", Kind::Extended, scan::kCtrlUp, C},
};

TEST(KeyDecoder, SequencesToPcCodes) {
    for (const Case& c : kCases) {
        const std::string input = c.bytes + "z";  // a following key must stay unread
        const DecodeStep step = DecodeKey(input, false);
        const std::string what = std::string(c.terminal) + " " + testing::PrintToString(c.bytes);
        EXPECT_EQ(step.consumed, c.bytes.size()) << what;
        EXPECT_EQ(step.hasKey, c.code >= 0) << what;
        if (c.code < 0 || !step.hasKey) continue;
        EXPECT_EQ(step.key.kind, c.kind) << what;
        EXPECT_EQ(step.key.code, c.code) << what;
        EXPECT_EQ(step.key.modifiers, c.modifiers) << what;
    }
}

TEST(KeyDecoder, PrefixesWaitUnlessFinal) {
    for (const std::string prefix : {"\x1b", "\x1b[", "\x1b[1;5", "\x1bO", "\x1b[[", "\xc3"}) {
        EXPECT_EQ(DecodeKey(prefix, false).consumed, 0u) << testing::PrintToString(prefix);
        EXPECT_EQ(DecodeKey(prefix, true).consumed, prefix.size())
            << testing::PrintToString(prefix);
    }
    const DecodeStep esc = DecodeKey("\x1b", true);
    EXPECT_TRUE(esc.hasKey);
    EXPECT_EQ(esc.key.code, 27);
    EXPECT_EQ(esc.key.modifiers, 0);
    const DecodeStep twoEscapes = DecodeKey("\x1b\x1b", false);
    EXPECT_EQ(twoEscapes.consumed, 1u);
    EXPECT_EQ(twoEscapes.key.code, 27);
}

}  // namespace

namespace {

// A terminal whose keys differ from the common ones: its own strings from terminfo come
// first; without them the same bytes mean something else or nothing.
TEST(KeyDecoder, TheTerminalsOwnKeyStrings) {
    struct OwnKey {
        const char* terminal;
        PcKey key;
        std::string sequence;
        int code;        // with the terminal's strings
        int commonCode;  // without them; -1: dropped
    };
    const OwnKey cases[] = {
        {"cons25", PcKey::F1, "\x1b[M", scan::kF1, -1},
        {"cons25", PcKey::F5, "\x1b[Q", scan::FunctionKey(5), scan::FunctionKey(2)},
        {"vt100", PcKey::F5, "\x1bOt", scan::FunctionKey(5), '4'},  // the keypad's 4 elsewhere
    };
    for (const OwnKey& c : cases) {
        const std::string what = std::string(c.terminal) + " " + testing::PrintToString(c.sequence);
        std::array<std::string, kPcKeyCount> sequences;
        sequences[static_cast<std::size_t>(c.key)] = c.sequence;
        const TerminalKeys terminalKeys(sequences);
        const DecodeStep own = DecodeKey(c.sequence + "z", false, &terminalKeys);
        EXPECT_EQ(own.consumed, c.sequence.size()) << what;
        EXPECT_TRUE(own.hasKey) << what;
        EXPECT_EQ(own.key.code, c.code) << what;
        EXPECT_EQ(DecodeKey(c.sequence.substr(0, 2), false, &terminalKeys).consumed, 0u)
            << what;  // waits

        const DecodeStep common = DecodeKey(c.sequence + "z", false);
        EXPECT_EQ(common.consumed, c.sequence.size()) << what;
        EXPECT_EQ(common.hasKey, c.commonCode >= 0) << what;
        if (c.commonCode >= 0) {
            EXPECT_EQ(common.key.code, c.commonCode) << what;
        }
    }
    // A single byte such as DEL keeps its own meaning.
    std::array<std::string, kPcKeyCount> deleteIsDel;
    deleteIsDel[static_cast<std::size_t>(PcKey::Delete)] = "\x7f";
    const TerminalKeys terminalKeys(deleteIsDel);
    EXPECT_EQ(DecodeKey("\x7f", false, &terminalKeys).key.code, 8);
}

}  // namespace
