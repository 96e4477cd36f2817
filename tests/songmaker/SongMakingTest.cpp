#include "songmaker/SongMaking.h"

#include <gtest/gtest.h>

#include "support/FakeTime.h"
#include "support/SoundRig.h"

namespace rollavox {
namespace {

using std::chrono::milliseconds;

// One bar at 120 beats a minute: 16 steps of 125 ms after a count-in of as many.
class SongMakingTest : public ::testing::Test {
  protected:
    SongMakingTest() {
        making.SetShape(SongShape::Of(120, 1));
        making.SetChangeHandler([this] { ++changes; });
    }
    void RunUntil(long long ms) { AdvanceTo(time, {&timer}, milliseconds(ms)); }
    void Play(long long fromMs, long long toMs, int pitch) {
        RunUntil(fromMs);
        making.Press(pitch, 100, NoteSource::ComputerKeys);
        RunUntil(toMs);
        making.Release(pitch, NoteSource::ComputerKeys);
    }

    testing::FakeClock time;
    testing::FakeTimer timer;
    testing::SoundRig rig{&time};
    PlaybackState state;
    Metronome metronome{{rig.midi, rig.tone, state, time, timer}};
    SongMaking making{metronome, time};
    int changes = 0;
};

TEST_F(SongMakingTest, APassRunsFromTheCountInToTheSongsEndAndKeepsWhatWasPlayed) {
    making.Record();
    EXPECT_EQ(making.stage(), MakingStage::CountingIn);
    Play(2125 - 40, 2250, 60);  // step 1 is at 17 x 125 ms; a little early is on time
    EXPECT_EQ(making.stage(), MakingStage::Recording);
    Play(2625, 4500, 64);  // held past the end
    EXPECT_EQ(making.stage(), MakingStage::Recorded);
    EXPECT_FALSE(metronome.running());
    EXPECT_EQ(making.recording().PassNotes(0),
              (std::vector<SteppedNote>{{1, 1, 60, 100}, {5, 12, 64, 100}}));
    EXPECT_EQ(changes, 3);
    // The song's time is fixed once a pass is kept.
    EXPECT_FALSE(making.SetShape(SongShape::Of(90, 4)));
    EXPECT_EQ(making.shape().StepMs(), 125);
}

TEST_F(SongMakingTest, StopAndUndoEndThePassAndTheClicks) {
    making.Record();
    Play(2125, 2250, 60);
    making.StopRecording();
    EXPECT_EQ(making.stage(), MakingStage::Recorded);
    EXPECT_FALSE(metronome.running());
    making.Record();
    RunUntil(6000);
    EXPECT_TRUE(metronome.running());
    making.Undo();
    EXPECT_FALSE(metronome.running());
    EXPECT_EQ(making.recording().passes(), 1);
    making.Undo();
    EXPECT_EQ(making.stage(), MakingStage::Setting);
    EXPECT_TRUE(making.SetShape(SongShape::Of(90, 4)));
}

TEST_F(SongMakingTest, TheLineSaysWhatToDoNextAtEveryStage) {
    std::vector<std::string> lines{making.NextStep()};
    making.Record();
    lines.push_back(making.NextStep());
    RunUntil(2125);
    lines.push_back(making.NextStep());
    RunUntil(5000);
    lines.push_back(making.NextStep());
    making.SetWords(std::string(64, 'a'));
    lines.push_back(making.NextStep());
    making.SetWords("la la");
    lines.push_back(making.NextStep());
    EXPECT_EQ(lines,
              (std::vector<std::string>{
                  std::string("Set the title, tempo and length, then press RECORD and play "
                              "after the count-in."),
                  "Listen to the count-in bar, then play from its next beat.",
                  "Recording: play with the clicks, or press STOP.",
                  "RECORD again to add a layer, or type the words, one line for each sung line.",
                  "Line 1 has 64 characters; a line holds 63 at most.",
                  "RECORD again to add a layer, or mark the melody pass."}));
}

}  // namespace
}  // namespace rollavox
