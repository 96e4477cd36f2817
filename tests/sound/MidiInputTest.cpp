/*
 * Checks DecodeInputNote, which turns the bytes of one MIDI message into a note that started or
 * ended, or into nothing. The rows of kCases feed one parameterised test, and each row runs under
 * its own name. The channel, held in the low four bits of the status byte, does not appear in the
 * result.
 */
#include "sound/MidiInput.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace rollavox {
namespace {

struct DecodeCase {
    const char* name;
    std::vector<std::uint8_t> message;
    std::optional<InputNote> note;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name rather than its
// raw bytes.
void PrintTo(const DecodeCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr InputNote Started(int note) {
    return {.note = note, .started = true};
}
constexpr InputNote Ended(int note) {
    return {.note = note, .started = false};
}

// A status of 0x80 to 0x8F is a note-off and 0x90 to 0x9F a note-on. Data bytes stop at 0x7F, so
// 0xBC is refused as a note. A note-on with velocity 0 counts as an end.
const DecodeCase kCases[] = {
    {"NoteOnStarts", {0x90, 0x3C, 0x64}, Started(60)},
    {"NoteOnOfAnyChannel", {0x9F, 0x7F, 0x01}, Started(127)},
    {"NoteOnOfNoteZero", {0x95, 0x00, 0x40}, Started(0)},
    {"NoteOnOfVelocityZeroEnds", {0x90, 0x3C, 0x00}, Ended(60)},
    {"NoteOffEnds", {0x80, 0x3C, 0x40}, Ended(60)},
    {"NoteOffOfTheDrumChannel", {0x89, 0x24, 0x00}, Ended(36)},
    // Whole messages only: a port never hands over running status.
    {"NoStatusByte", {0x3C, 0x64}, std::nullopt},
    {"ThreeDataBytes", {0x3C, 0x64, 0x3E}, std::nullopt},
    {"CutShort", {0x90, 0x3C}, std::nullopt},
    {"TooLong", {0x90, 0x3C, 0x64, 0x3E}, std::nullopt},
    {"Empty", {}, std::nullopt},
    {"NoteAboveSevenBits", {0x90, 0xBC, 0x64}, std::nullopt},
    {"VelocityAboveSevenBits", {0x90, 0x3C, 0xE4}, std::nullopt},
    {"PolyphonicAftertouch", {0xA0, 0x3C, 0x40}, std::nullopt},
    {"ControlChange", {0xB0, 0x40, 0x7F}, std::nullopt},
    {"ProgramChange", {0xC0, 0x05}, std::nullopt},
    {"ChannelPressure", {0xD0, 0x40}, std::nullopt},
    {"PitchBend", {0xE0, 0x00, 0x40}, std::nullopt},
    {"SysEx", {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, std::nullopt},
    {"SongPosition", {0xF2, 0x10, 0x00}, std::nullopt},
    {"Clock", {0xF8}, std::nullopt},
    {"ActiveSensing", {0xFE}, std::nullopt},
};

class DecodeInputNoteTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeInputNoteTest, OnlyNoteOnAndNoteOffPlay) {
    const DecodeCase& c = GetParam();
    EXPECT_EQ(DecodeInputNote(c.message), c.note);
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeInputNoteTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rollavox
