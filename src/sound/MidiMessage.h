#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rollavox {

// status + data1 * 256 + data2 * 65536, as a short message is packed.
constexpr std::uint32_t PackShortMessage(int status, int data1, int data2) {
    return static_cast<std::uint32_t>(status & 0xFF) |
           (static_cast<std::uint32_t>(data1 & 0xFF) << 8) |
           (static_cast<std::uint32_t>(data2 & 0xFF) << 16);
}

// The bytes that go on the wire for a packed short message: two for program change and
// channel pressure, three for the other channel messages, one for system real-time bytes.
std::vector<std::uint8_t> ShortMessageBytes(std::uint32_t message);

// "90 3C 64": upper-case hex bytes separated by spaces.
std::string HexBytes(const std::vector<std::uint8_t>& bytes);

}  // namespace rollavox
