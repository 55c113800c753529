// Key input from the terminal: reading its bytes, waiting a moment for the rest of an escape
// sequence, and handing each key to the console's key buffer. Bytes read but not decoded yet
// wait here, across a stop and while the terminal is too small.
#pragma once

#include <string>

#include "console/key_decoder.h"

// The backend's input: the bytes read and not decoded yet, and the terminal's own key
// sequences to decode them with.
struct TerminalInput {
    std::string bytes;
    bool ended = false;  // the terminal hung up or its input ended
    TerminalKeys keys;
};

struct InputEvents {
    bool keyBytes = false;  // key bytes were read
    bool wokenUp = false;   // `wakeFd` became readable
    bool ended = false;     // the terminal hung up or its input ended
};

// Waits at most `timeoutMs` (-1: as long as it takes) for key bytes on standard input or for
// `wakeFd` (-1: none), and reads the key bytes that came.
InputEvents WaitForKeyBytes(TerminalInput& input, int timeoutMs, int wakeFd);

// Reads, without waiting, what was typed and not read yet.
void KeepTypedKeys(TerminalInput& input);

bool KeyBytesPending(const TerminalInput& input);

enum class Decoding { Done, SuspendAsked, InputEnded };

// Decodes the bytes read into the console's key buffer. Stops after a Ctrl+Z, which the
// caller acts on before it decodes the rest.
Decoding DecodeKeys(TerminalInput& input);

// While the screen does not fit, typed keys wait undecoded; only Ctrl+C (which is queued at
// once, dropping the keys before it) and Ctrl+Z (returned, taken out of the waiting bytes)
// act at once.
Decoding ActOnUrgentKeys(TerminalInput& input);
