// The terminal key decoder on any bytes: every step consumes what it claims, yields only
// keys a PC keyboard can give, and a wait for the rest of a sequence always ends.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "console/console.h"
#include "console/key_decoder.h"

namespace {

[[noreturn]] void Fail(std::string_view rest, const char* what) {
    std::fprintf(stderr, "DecodeKey: %s; bytes:", what);
    for (unsigned char c : rest) std::fprintf(stderr, " %02X", c);
    std::fprintf(stderr, "\n");
    std::abort();
}

// Scan codes that a PC keyboard reports for extended keys.
bool IsExtendedScanCode(std::uint8_t code) {
    return code == 3 || code == 14 || code == 15 || (code >= 16 && code <= 50) ||
           (code >= 59 && code <= 163);
}

void CheckKey(std::string_view rest, const DecodeStep& step) {
    if (step.consumed > rest.size()) Fail(rest, "consumed more than there was");
    if (!step.hasKey) return;
    const DecodedKey& key = step.key;
    if ((key.modifiers & ~(kStatusCtrl | kStatusAlt)) != 0) Fail(rest, "a modifier bit unknown");
    switch (key.kind) {
        case DecodedKey::Kind::Character:
            // 0 would announce an extended key to the program.
            if (key.code == 0) Fail(rest, "a character 0");
            break;
        case DecodedKey::Kind::Extended:
            if (!IsExtendedScanCode(key.code)) Fail(rest, "an unknown scan code");
            break;
        case DecodedKey::Kind::CtrlBreak:
        case DecodedKey::Kind::Suspend:
            break;
        default:
            Fail(rest, "an unknown kind of key");
    }
}

bool Same(const DecodeStep& a, const DecodeStep& b) {
    if (a.consumed != b.consumed || a.hasKey != b.hasKey) return false;
    return !a.hasKey || (a.key.kind == b.key.kind && a.key.code == b.key.code &&
                         a.key.modifiers == b.key.modifiers);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    while (!rest.empty()) {
        DecodeStep step = DecodeKey(rest, false);
        CheckKey(rest, step);
        if (step.consumed == 0) {
            // A prefix: the terminal backend waits a moment, then decodes it as final.
            step = DecodeKey(rest, true);
            CheckKey(rest, step);
            if (step.consumed == 0) Fail(rest, "a final decode consumed nothing");
        }
        // The key must not depend on bytes after the ones it consumes: the same bytes
        // arriving alone give it too, at once or after the wait for more.
        const std::string_view own = rest.substr(0, step.consumed);
        DecodeStep alone = DecodeKey(own, false);
        if (alone.consumed == 0) alone = DecodeKey(own, true);
        if (!Same(alone, step)) Fail(rest, "a key that depends on the bytes after it");
        rest.remove_prefix(step.consumed);
    }
    return 0;
}
