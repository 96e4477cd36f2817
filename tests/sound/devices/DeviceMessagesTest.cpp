// What a device reset sends, judged as a whole.
#include <gtest/gtest.h>

#include <array>
#include <bitset>
#include <cstdint>

#include "sound/devices/DeviceMessages.h"
#include "sound/devices/NamedCase.h"

namespace rollavox {
namespace {

using devices::testing::CaseName;
using devices::testing::NamedCase;

// Every channel gets a note-off for each of its 128 notes, and after them All Sound Off.
TEST(SilencingMessages, CoverEveryNoteOfEveryChannelThenCutTheSound) {
    // Both records are filled while the messages are read and judged after the loop, so a channel
    // that gets no message at all still fails.
    std::array<std::bitset<128>, 16> notesOff;
    std::array<bool, 16> soundCut{};
    for (std::uint32_t message : SilencingMessages()) {
        // The status is the lowest byte: 0x00003C80 is a note-off for note 60 on channel 0.
        const int status = static_cast<int>(message & 0xFF);
        const int data1 = static_cast<int>((message >> 8) & 0xFF);
        const int data2 = static_cast<int>((message >> 16) & 0xFF);
        const int channel = status & 0x0F;
        if ((status & 0xF0) == 0x80) {
            // The order matters within a channel; one channel may be cut before another gets its
            // note-offs.
            EXPECT_FALSE(soundCut[channel]) << "note-off after All Sound Off on " << channel;
            EXPECT_EQ(data2, 0);
            // set throws for a position above 127, so an invalid note also fails the test.
            notesOff[channel].set(data1);
        } else {
            // Whatever is not a note-off must be controller 120, All Sound Off.
            EXPECT_EQ(status & 0xF0, 0xB0);
            EXPECT_EQ(data1, 120);
            soundCut[channel] = true;
        }
    }
    for (int channel = 0; channel < 16; ++channel) {
        EXPECT_TRUE(notesOff[channel].all()) << "channel " << channel;
        EXPECT_TRUE(soundCut[channel]) << "channel " << channel;
    }
}

struct SysExCase : NamedCase {
    std::vector<std::uint8_t> bytes;
    bool complete;
};

class CompleteSysEx : public ::testing::TestWithParam<SysExCase> {};

TEST_P(CompleteSysEx, NeedsBothEnds) {
    EXPECT_EQ(IsCompleteSysEx(GetParam().bytes), GetParam().complete);
}

// A lone 0xF0 is the first and the last byte at once, and still not complete, because the last has
// to be 0xF7. An empty message has neither end.
INSTANTIATE_TEST_SUITE_P(
    Messages, CompleteSysEx,
    ::testing::Values(SysExCase{{"GeneralMidiReset"}, {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}, true},
                      SysExCase{{"Empty"}, {}, false}, SysExCase{{"StartOnly"}, {0xF0}, false},
                      SysExCase{{"NoEnd"}, {0xF0, 0x7E, 0x7F}, false},
                      SysExCase{{"NoStart"}, {0x7E, 0x7F, 0xF7}, false},
                      SysExCase{{"NoteOn"}, {0x90, 0x3C, 0x64}, false}),
    CaseName{});

}  // namespace
}  // namespace rollavox
