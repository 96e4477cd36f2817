/*
 * Runs the metronome on a fake clock and checks when it clicks, with which sound, and when it
 * stops. Start() returns the time of the song's step 1, which a recording relies on, and the step
 * handler collects the step numbers as the clock is advanced. Clicks are read back either as MIDI
 * messages from the recording backend or as speaker tones, depending on the playback state.
 */
#include "songmaker/Metronome.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FakeTime.h"
#include "support/SoundRig.h"

namespace rollavox {
namespace {

using Strings = std::vector<std::string>;
using std::chrono::milliseconds;

// One bar at 240 beats a minute: a step of 63 ms, a beat of 252 ms.
class MetronomeTest : public ::testing::Test {
  protected:
    MetronomeTest() {
        rig.OpenPort();
        // A clock that does not start at zero shows that Start() returns a time on this clock and
        // not an offset from the call.
        time.Set(milliseconds(1000));
        metronome.SetStepHandler([this](int step) { steps.push_back(step); });
    }
    void RunUntil(long long ms) { AdvanceTo(time, {&timer}, milliseconds(ms)); }

    // Note-ons as "1063 ch10 37 v110", ms on the test's clock.
    Strings Strokes() const {
        // In a short MIDI message the high four bits of the status are the kind, 0x90 for note-on,
        // and the low four are the channel counted from 0, hence the + 1.
        Strings strokes;
        for (const auto& event : rig.backend.events()) {
            if (event.kind != RecordingMidiBackend::Kind::Short) {
                continue;
            }
            const auto ms = std::chrono::duration_cast<milliseconds>(event.time).count();
            const int status = event.bytes[0];
            strokes.push_back(
                std::to_string(ms) + ((status & 0xF0) == 0x90 ? " on" : " off") + " ch" +
                std::to_string((status & 0x0F) + 1) + " " + std::to_string(event.bytes[1]) +
                ((status & 0xF0) == 0x90 ? " v" + std::to_string(event.bytes[2]) : ""));
        }
        return strokes;
    }

    testing::FakeClock time;
    testing::FakeTimer timer;
    testing::SoundRig rig{&time};
    PlaybackState state;
    // Built from the members above it, so it has to stay declared after them.
    Metronome metronome{{rig.midi, rig.tone, state, time, timer}};
    std::vector<int> steps;
};

TEST_F(MetronomeTest, CountsInABarThenClicksEachBeatOnChannelTenUntilTheSongEnds) {
    const Nanoseconds stepOne = metronome.Start(SongShape::Of(240, 1));
    EXPECT_EQ(stepOne, milliseconds(1000 + 17 * 63));
    RunUntil(10000);
    Strings expected;
    // Eight beats are four of count-in and four of the song's single bar. A beat is four steps,
    // and beats 0 and 4 open a bar and get the accent. Each click's note-off comes at the same
    // millisecond as its note-on, so beat 4 begins at index 8.
    for (int beat = 0; beat < 8; ++beat) {
        const std::string at = std::to_string(1000 + 63 + beat * 4 * 63);
        const bool bar = beat % 4 == 0;
        expected.push_back(at + (bar ? " on ch10 37 v110" : " on ch10 42 v80"));
        expected.push_back(at + (bar ? " off ch10 37" : " off ch10 42"));
    }
    EXPECT_EQ(Strokes(), expected);
    // Step 1 starts when the recording was told, the song's first click with it.
    EXPECT_EQ(expected[8].substr(0, 4), std::to_string(stepOne.count() / 1000000));
    // The count-in runs from step -15 to step 0 and the song from 1 to 16. Step 17 marks the end
    // and has no click, which makes 33 steps in all.
    EXPECT_EQ(steps.front(), -15);
    EXPECT_EQ(steps.back(), 17);
    EXPECT_EQ(steps.size(), 33U);
    EXPECT_FALSE(metronome.running());
}

TEST_F(MetronomeTest, OnTheSpeakerEachClickIsAShortToneAndStopEndsThem) {
    state.pcSpeakerMode = true;
    metronome.Start(SongShape::Of(240, 1));
    // The clock stops exactly on the second beat, 1063 + 252 = 1315 ms, so one accented and one
    // plain tone have sounded.
    RunUntil(1000 + 5 * 63);
    EXPECT_EQ(rig.Tones(), (Strings{"start 1760", "start 880"}));
    EXPECT_TRUE(Strokes().empty());
    metronome.Stop();
    RunUntil(10000);
    EXPECT_EQ(rig.Tones().size(), 2U);
    EXPECT_FALSE(metronome.running());
}

}  // namespace
}  // namespace rollavox
