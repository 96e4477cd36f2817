/*
 * Tests the part that ties recording, metronome, player and song folder together and moves from
 * stage to stage: setting, counting in, recording, recorded, syncing and playing. Time passes only
 * when a test advances the fake clock, which is how the count-in and the end of a pass come about.
 * The listening player never reports the end of a song, so tests call SongEnded() themselves. All
 * times in the fixture's helpers are absolute, in ms on the fake clock, which starts each test at
 * 0.
 */
#include "songmaker/SongMaking.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "songmaker/SongMakingRig.h"
#include "support/FakeTime.h"
#include "support/SoundRig.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

using std::chrono::milliseconds;

// One bar at 120 beats a minute: 16 steps of 125 ms after a count-in of as many.
class SongMakingTest : public ::testing::Test, protected testing::SongMakingRig {
  protected:
    // The shape is set before the handler, so that call is not among the counted changes.
    SongMakingTest() {
        making.SetShape(SongShape::Of(120, 1));
        making.SetChangeHandler([this] { ++changes; });
    }
    void RunUntil(long long ms) { AdvanceTo(time, {&timer}, milliseconds(ms)); }
    // Both times are on the test's clock, not counted from step 1. Stages can change on the way to
    // either of them, so a note may be pressed in the count-in or released after the song has
    // ended.
    void Play(long long fromMs, long long toMs, int pitch) {
        RunUntil(fromMs);
        making.Press(pitch, 100, NoteSource::ComputerKeys);
        RunUntil(toMs);
        making.Release(pitch, NoteSource::ComputerKeys);
    }

    int changes = 0;
};

TEST_F(SongMakingTest, APassRunsFromTheCountInToTheSongsEndAndKeepsWhatWasPlayed) {
    making.Record();
    EXPECT_EQ(making.stage(), MakingStage::CountingIn);
    // The press comes at 2085 ms, while the count-in still runs, and 40 ms early rounds to step 1.
    // By the release at 2250 ms the stage has changed, and the note is one step long.
    Play(2125 - 40, 2250, 60);  // step 1 is at 17 x 125 ms; a little early is on time
    EXPECT_EQ(making.stage(), MakingStage::Recording);
    // Pressed 500 ms after step 1, so on step 5. The song ends at 2125 + 2000 = 4125 ms, which
    // leaves steps 5 to 16, a length of 12.
    Play(2625, 4500, 64);  // held past the end
    EXPECT_EQ(making.stage(), MakingStage::Recorded);
    EXPECT_FALSE(metronome.running());
    EXPECT_EQ(making.recording().PassNotes(0),
              (std::vector<SteppedNote>{{1, 1, 60, 100}, {5, 12, 64, 100}}));
    // One change each for the start of the count-in, the start of recording and the end of the
    // pass; the notes themselves report none.
    EXPECT_EQ(changes, 3);
    // The song's time is fixed once a pass is kept.
    EXPECT_FALSE(making.SetShape(SongShape::Of(90, 4)));
    EXPECT_EQ(making.shape().StepMs(), 125);
}

TEST_F(SongMakingTest, StopAndUndoEndThePassAndTheClicks) {
    making.Record();
    Play(2125, 2250, 60);
    making.Stop();
    EXPECT_EQ(making.stage(), MakingStage::Recorded);
    EXPECT_FALSE(metronome.running());
    making.Record();
    // The second pass was started at 2250 ms, so its step 1 is at 4375 ms and its end at 6375 ms.
    // At 6000 ms it is still running, and Undo() has to stop the clicks as well as drop the pass.
    RunUntil(6000);
    EXPECT_TRUE(metronome.running());
    making.Undo();
    EXPECT_FALSE(metronome.running());
    EXPECT_EQ(making.recording().passes(), 1);
    // This takes back the first, finished pass. With no pass left, the stage returns to setting
    // and the tempo and length can be changed again.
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
    // A line too long for a roll takes the place of the usual advice until the words are mended;
    // only then is SYNC suggested.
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
                  std::string("Press SYNC and tap Space as each line begins, or RECORD again "
                              "to add a layer.")}));
}

TEST_F(SongMakingTest, ASecondPassIsRecordedWhileTheFirstPlaysFromItsStepOne) {
    making.Record();
    Play(2125, 2250, 60);
    RunUntil(5000);
    ASSERT_EQ(making.stage(), MakingStage::Recorded);
    EXPECT_TRUE(player.played.empty());  // nothing before the first pass

    const auto second = time.Now();
    making.Record();
    // Step 1 of this pass is 2125 ms after RECORD. The press 10 ms before it rounds to step 1, and
    // the release 250 ms after it gives a length of two steps.
    Play(second.count() / 1000000 + 2125 - 10, second.count() / 1000000 + 2375, 64);
    // Told to play a step before step 1, whose first step then sounds with the pass's step 1.
    ASSERT_EQ(player.played.size(), 1U);
    // 2000 ms is 16 steps of count-in, one step short of the pass's step 1. The player sounds a
    // roll's first step one step after it is told to play, so the two meet at 2125 ms.
    EXPECT_EQ(player.played[0].at, second + milliseconds(2000));
    const RollContent& earlier = player.played[0].roll;
    ASSERT_EQ(earlier.steps.count(1), 1U);
    // A length of one step adds nothing to the note number, so the code is plain 60. The note now
    // being recorded is not in the roll that accompanies it.
    EXPECT_EQ(earlier.steps.at(1).codes, std::vector<int>{60});  // the first pass only
    making.Stop();
    EXPECT_EQ(player.stops, 1);
    EXPECT_EQ(making.recording().PassNotes(1), (std::vector<SteppedNote>{{1, 2, 64, 100}}));
}

TEST_F(SongMakingTest, SyncTapsTheLinesOnTheSongAsItPlaysAndTheLinesMoveByHand) {
    making.SetWords("first line\n\nsecond line\nthird line");
    // Without a pass, Sync() leaves the player alone.
    making.Sync();
    EXPECT_TRUE(player.played.empty());  // nothing recorded to sync to
    making.Record();
    RunUntil(5000);

    const auto start = time.Now();
    making.Sync();
    ASSERT_EQ(making.stage(), MakingStage::Syncing);
    ASSERT_EQ(player.played.size(), 1U);
    EXPECT_EQ(making.NextStep(), "Press Space as line 1 begins.");
    // Step 1 sounds one step after SYNC; taps land on the nearest step.
    for (const int ms : {125 + 60, 125 + 4 * 125 + 70, 125 + 4 * 125 + 80}) {
        RunUntil(start.count() / 1000000 + ms);
        making.Tap();
    }
    EXPECT_EQ(making.words().StepOf(0), 1);
    EXPECT_EQ(making.words().StepOf(1), 6);
    EXPECT_EQ(making.words().StepOf(2), 7);  // never on the step of the line before
    EXPECT_EQ(making.NextStep(), "Every line has its step; STOP, or let the song play on.");
    making.SongEnded();
    EXPECT_EQ(making.stage(), MakingStage::Recorded);

    EXPECT_FALSE(making.MoveLine(2, -1));
    EXPECT_TRUE(making.MoveLine(2, 1));
    EXPECT_EQ(making.words().StepOf(2), 8);
    EXPECT_EQ(making.NextStep(), "SAVE the song, or move a line a step with EARLIER and LATER.");

    // A second SYNC starts the lines anew, and plays without the steps of the first.
    making.Sync();
    EXPECT_EQ(making.words().StepOf(0), std::nullopt);
    ASSERT_EQ(player.played.size(), 2U);
    for (const auto& [step, held] : player.played[1].roll.steps) {
        EXPECT_EQ(held.line, std::nullopt) << step;
    }
    making.Stop();
    // Just one stop, from the second SYNC: the first came to its end through SongEnded(), which
    // does not tell the player to stop.
    EXPECT_EQ(player.stops, 1);
    EXPECT_EQ(making.stage(), MakingStage::Recorded);
}

TEST_F(SongMakingTest, PlayStaysRecordedWhenThePlayerCannotPlay) {
    making.Record();
    RunUntil(5000);
    // A player that refuses leaves the stage at recorded, so the Stop() that follows has nothing
    // to end and does not reach the player.
    player.playable = false;
    making.Play();
    EXPECT_EQ(making.stage(), MakingStage::Recorded);
    making.Stop();
    EXPECT_EQ(player.stops, 0);  // nothing of the Song Maker's plays
    player.playable = true;
    making.Play();
    EXPECT_EQ(making.stage(), MakingStage::Playing);
    making.SongEnded();
    EXPECT_EQ(making.stage(), MakingStage::Recorded);
}

// Save() answers with a sentence for the user whether or not it saved, so success is seen in
// unsaved() and in the file. The colon of the title is dropped from the file name, and the key
// follows in brackets.
TEST_F(SongMakingTest, SaveWritesANewRollNamedByTitleAndKeyAndEndsTheUnsavedWork) {
    EXPECT_EQ(making.Save(), "Record a pass before saving the song.");
    EXPECT_FALSE(making.unsaved());
    making.SetNaming({"Rain: Song", "G"});
    EXPECT_FALSE(making.unsaved());  // nothing made yet
    making.Record();
    Play(2125, 2250, 60);
    RunUntil(5000);
    EXPECT_TRUE(making.unsaved());
    making.SetWords(std::string(64, 'a'));
    EXPECT_EQ(making.Save(), "Line 1 has 64 characters; a line holds 63 at most.");
    making.SetWords("la la");

    const auto first = songs.path() / "Rain Song (G).rvx";
    EXPECT_EQ(making.Save(), "The song is saved as \"Rain Song (G).rvx\" in " +
                                 songs.path().string() +
                                 ". OPEN it in the main window to sing it.");
    EXPECT_FALSE(making.unsaved());
    // Opened as binary so that the CR LF line ends reach the comparison unchanged on any platform.
    std::ifstream file(first, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_EQ(text.str(), RollText(MakeRoll(making.naming(), making.recording(), making.words())));
    // A second save of one name keeps the first.
    making.MarkMelody(0);
    // Marking the melody alters the roll, so the song counts as unsaved again although its notes
    // are the same.
    EXPECT_TRUE(making.unsaved());
    making.Save();
    EXPECT_TRUE(std::filesystem::exists(songs.path() / "Rain Song (G)-2.rvx"));

    // Clear() starts over completely: passes, words and title all go, and with them the stage.
    making.Clear();
    EXPECT_EQ(making.stage(), MakingStage::Setting);
    EXPECT_EQ(making.recording().passes(), 0);
    EXPECT_TRUE(making.words().lines().empty());
    EXPECT_EQ(making.naming().title, "");
}

}  // namespace
}  // namespace rollavox
