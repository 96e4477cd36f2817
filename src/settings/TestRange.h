#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "sound/MidiOut.h"

namespace rollavox {

inline constexpr int kHighestTestBaseNote = 111;

// A one-line question with a proposed answer.
struct TextQuestion {
    std::string title;
    std::string prompt;
    std::string proposed;
};
// The answer, or nothing when the user cancelled.
using AskText = std::function<std::optional<std::string>(const TextQuestion&)>;

// A decimal number (optional sign, digits, optional fraction, blanks around it) taken to the
// nearest whole number, a half to the even neighbour; nothing unless that lies in 0..111.
std::optional<int> ParseTestRange(std::string_view text);

// Asks for the test keyboard's first note; an answer that is no such note changes nothing.
void AskTestRange(MidiOut& midi, const AskText& ask);

}  // namespace rollavox
