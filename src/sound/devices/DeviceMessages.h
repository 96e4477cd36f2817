#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace rollavox {

// F0 ... F7 with nothing missing at either end.
constexpr bool IsCompleteSysEx(std::span<const std::uint8_t> message) {
    return message.size() >= 2 && message.front() == 0xF0 && message.back() == 0xF7;
}

// What a device reset sends, as packed short messages: channel by channel, a note-off for
// each of the 128 notes, then All Sound Off, which also cuts voices held by the pedal or
// still in their release.
std::vector<std::uint32_t> SilencingMessages();

}  // namespace rollavox
