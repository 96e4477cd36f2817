/*
 * Converts packed short messages to wire bytes and byte lists to readable hex; neither function
 * keeps state.
 */
#include "sound/MidiMessage.h"

#include <cstdio>

namespace rollavox {

std::vector<std::uint8_t> ShortMessageBytes(std::uint32_t message) {
    const auto status = static_cast<std::uint8_t>(message & 0xFF);
    const auto data1 = static_cast<std::uint8_t>((message >> 8) & 0xFF);
    const auto data2 = static_cast<std::uint8_t>((message >> 16) & 0xFF);
    // The mask drops the channel, so 0xC5 takes the 0xC0 branch and yields two bytes.
    switch (status & 0xF0) {
        case 0xC0:
        case 0xD0:
            return {status, data1};
        case 0xF0:
            return {status};
        default:
            return {status, data1, data2};
    }
}

std::string HexBytes(const std::vector<std::uint8_t>& bytes) {
    std::string text;
    // Two digits and the closing zero take three of the four chars.
    char buffer[4];
    for (std::uint8_t byte : bytes) {
        std::snprintf(buffer, sizeof buffer, "%02X", byte);
        if (!text.empty()) {
            text.push_back(' ');
        }
        text.append(buffer);
    }
    return text;
}

}  // namespace rollavox
