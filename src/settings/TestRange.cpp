/*
 * Turns the user's typed answer into a test base note and hands it to MidiOut only when it parses.
 * The parser trims blanks, takes off the sign, splits the text at the first point and works on the
 * digits as text until the number is known to be short.
 */
#include "settings/TestRange.h"

#include <algorithm>
#include <cctype>

namespace rollavox {
namespace {

// The cast is needed because std::isdigit is undefined for negative values, which a plain char
// above 0x7F can have.
bool IsDigit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

std::string_view Trimmed(std::string_view text) {
    const auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

std::optional<int> ParseTestRange(std::string_view text) {
    text = Trimmed(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Without a point, find gives npos, and the minimum turns that into the whole length. A second
    // point lands in the fraction and is refused there as a non-digit.
    const std::size_t point = std::min(text.find('.'), text.size());
    const std::string_view whole = text.substr(0, point);
    const std::string_view fraction = point < text.size() ? text.substr(point + 1) : "";
    if ((whole.empty() && fraction.empty()) || !std::ranges::all_of(whole, IsDigit) ||
        !std::ranges::all_of(fraction, IsDigit)) {
        return std::nullopt;
    }
    // Rounded on the digits themselves, so a long answer cannot overflow or lose its half.
    const std::string_view significant =
        whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
    // Four significant digits mean at least 1000, far above the limit, and stopping here keeps the
    // sum below within an int.
    if (significant.size() > 3) {
        return std::nullopt;
    }
    int magnitude = 0;
    for (const char digit : significant) {
        magnitude = magnitude * 10 + (digit - '0');
    }
    // The first digit decides unless it is 5: "2.5" stays 2, "3.5" becomes 4 and "2.51" becomes 3.
    if (!fraction.empty()) {
        const bool aboveHalf =
            fraction[0] > '5' ||
            (fraction[0] == '5' && fraction.find_first_not_of('0', 1) != std::string_view::npos);
        const bool half = fraction[0] == '5' && !aboveHalf;
        if (aboveHalf || (half && magnitude % 2 == 1)) {
            ++magnitude;
        }
    }
    // Checked after rounding, so "111.5" becomes 112 and is refused, while "-0.5" becomes 0 and is
    // accepted.
    if (magnitude > kHighestTestBaseNote || (negative && magnitude != 0)) {
        return std::nullopt;
    }
    return magnitude;
}

void AskTestRange(MidiOut& midi, const AskText& ask) {
    const auto answer =
        ask({"Test Keys First Note", "Enter the new first note for the test keyboard (0 - 111)",
             std::to_string(midi.testBaseNote())});
    if (!answer) {
        return;
    }
    if (const auto note = ParseTestRange(*answer)) {
        midi.SetTestBaseNote(*note);
    }
}

}  // namespace rollavox
