#include "console/terminal/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "console/backend.h"
#include "console/key_decoder.h"

namespace {

// How long an Esc waits for the rest of a key sequence.
constexpr int kEscapeWaitMs = 25;

void ReadKeyBytes(TerminalInput& input) {
    char buffer[256];
    const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
    if (n == 0 || (n < 0 && errno != EINTR && errno != EAGAIN)) input.ended = true;
    if (n > 0) input.bytes.append(buffer, static_cast<std::size_t>(n));
}

void Queue(const DecodedKey& key) {
    switch (key.kind) {
        case DecodedKey::Kind::Character:
            QueueKey(key.code, key.modifiers);
            break;
        case DecodedKey::Kind::Extended:
            QueueExtendedKey(key.code, key.modifiers);
            break;
        case DecodedKey::Kind::CtrlBreak:
            QueueCtrlBreak();
            break;
        case DecodedKey::Kind::Suspend:
            break;  // the caller's
    }
}

}  // namespace

InputEvents WaitForKeyBytes(TerminalInput& input, int timeoutMs, int wakeFd) {
    InputEvents events;
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeFd, POLLIN, 0}};
    const int ready = poll(fds, wakeFd >= 0 ? 2 : 1, timeoutMs);
    if (ready <= 0) return events;
    events.wokenUp = wakeFd >= 0 && fds[1].revents != 0;
    const short got = fds[0].revents;
    if ((got & (POLLHUP | POLLERR | POLLNVAL)) && !(got & POLLIN)) input.ended = true;
    if (got & POLLIN) {
        const std::size_t before = input.bytes.size();
        ReadKeyBytes(input);
        events.keyBytes = input.bytes.size() > before;
    }
    events.ended = input.ended;
    return events;
}

void KeepTypedKeys(TerminalInput& input) {
    pollfd typed{STDIN_FILENO, POLLIN, 0};
    while (poll(&typed, 1, 0) > 0 && (typed.revents & POLLIN) && !input.ended) {
        const std::size_t before = input.bytes.size();
        ReadKeyBytes(input);
        if (input.bytes.size() == before) return;
    }
}

bool KeyBytesPending(const TerminalInput& input) {
    return !input.bytes.empty();
}

Decoding DecodeKeys(TerminalInput& input) {
    while (!input.bytes.empty()) {
        DecodeStep step = DecodeKey(input.bytes, false, &input.keys);
        if (step.consumed == 0) {
            // Part of a sequence: give the rest a moment to arrive.
            if (WaitForKeyBytes(input, kEscapeWaitMs, -1).keyBytes) continue;
            if (input.ended) return Decoding::InputEnded;
            step = DecodeKey(input.bytes, true, &input.keys);
        }
        input.bytes.erase(0, step.consumed);
        if (!step.hasKey) continue;
        if (step.key.kind == DecodedKey::Kind::Suspend) return Decoding::SuspendAsked;
        Queue(step.key);
    }
    return input.ended ? Decoding::InputEnded : Decoding::Done;
}

Decoding ActOnUrgentKeys(TerminalInput& input) {
    std::size_t at = 0;
    while (at < input.bytes.size()) {
        const DecodeStep step =
            DecodeKey(std::string_view(input.bytes).substr(at), false, &input.keys);
        if (step.consumed == 0) break;
        if (step.hasKey && step.key.kind == DecodedKey::Kind::CtrlBreak) {
            input.bytes.clear();
            QueueCtrlBreak();
            break;
        }
        if (step.hasKey && step.key.kind == DecodedKey::Kind::Suspend) {
            input.bytes.erase(at, step.consumed);
            return Decoding::SuspendAsked;
        }
        at += step.consumed;
    }
    return input.ended ? Decoding::InputEnded : Decoding::Done;
}
