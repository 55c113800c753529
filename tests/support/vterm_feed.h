// What a program wrote, handed to the screen emulator in whole UTF-8 characters. A character
// cut across two reads of the pseudo-terminal is held back until its rest arrives: the
// emulator would otherwise show it as two bad characters and shift the rest of the row.
#pragma once

#include <cstddef>
#include <string>

class VTermFeed {
  public:
    // Adds the bytes just read; returns the whole characters among everything held.
    std::string Take(const char* data, std::size_t size) {
        unread_.append(data, size);
        std::size_t whole = unread_.size();
        for (std::size_t back = 1; back <= 3 && back <= unread_.size(); ++back) {
            const auto byte = static_cast<unsigned char>(unread_[unread_.size() - back]);
            if ((byte & 0xC0) == 0x80) continue;  // a continuation byte
            const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
            if (length > back) whole = unread_.size() - back;
            break;
        }
        std::string taken = unread_.substr(0, whole);
        unread_.erase(0, whole);
        return taken;
    }

  private:
    std::string unread_;
};
