// A text from the input shown inside a message: in double quotes, every byte that is not part
// of a UTF-8 character escaped, so the message is valid UTF-8 (and valid in JSON) whatever
// the input held.
#pragma once

#include <string>
#include <string_view>

// "text": UTF-8 characters as they are; a quote as \", a backslash as \\; control
// characters and bytes of no UTF-8 character as \xHH (0xB0 gives \xB0).
std::string Quoted(std::string_view text);
