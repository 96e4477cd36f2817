#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "import/MidiSong.h"

namespace rollavox {
namespace {

using testing::ConvertedSong;
using testing::MidiSong;
using Codes = std::vector<int>;

// At 480 ticks a quarter and the default tempo, a sixteenth (one step) is 120 ticks.
constexpr std::uint64_t kStep = 120;

TEST(RollNotes, AChordIsItsStepsKeysLowestFirstWithoutDrumsOrDoubles) {
    MidiSong song;
    song.Note(1, 0, 67, 0, 2 * kStep)
        .Note(1, 0, 60, 0, kStep)
        .Note(2, 1, 64, 0, 4 * kStep)
        .Note(2, 1, 60, 0, 3 * kStep)  // the same key from another track: one key, the longer
        .Note(3, 9, 36, 0, kStep)      // drums
        .Note(3, 9, 38, 4 * kStep, kStep);
    ConvertedSong converted(song);
    EXPECT_EQ(converted.Codes(1), (Codes{260, 364, 167}));
    EXPECT_EQ(converted.NoteSteps(), (std::vector<int>{1}));
    EXPECT_EQ(converted.imported.summary.notes, 3);
}

TEST(RollNotes, ANoteOnOfVelocityZeroEndsTheNote) {
    MidiSong song;
    song.Channel(1, 0, 0x90, 60, 90).Channel(1, 3 * kStep, 0x90, 60, 0);
    song.Note(1, 0, 62, 8 * kStep, kStep);
    ConvertedSong converted(song);
    EXPECT_EQ(converted.Codes(1), (Codes{260}));
}

TEST(RollNotes, AKeyStruckAgainEndsTheNoteItHad) {
    MidiSong song;
    // One channel: pressed at 0 and again at 2 steps, released at 4 and 6 steps; the key
    // sounds on until its last release.
    song.Channel(1, 0, 0x90, 60, 100)
        .Channel(1, 2 * kStep, 0x90, 60, 100)
        .Channel(1, 4 * kStep, 0x80, 60, 0)
        .Channel(1, 6 * kStep, 0x80, 60, 0);
    // Two tracks: a long note cut by the same key struck by another part.
    song.Note(2, 1, 72, 0, 8 * kStep).Note(3, 2, 72, 5 * kStep, kStep);
    ConvertedSong converted(song);
    EXPECT_EQ(converted.Codes(1), (Codes{160, 472}));
    EXPECT_EQ(converted.Codes(3), (Codes{360}));
    EXPECT_EQ(converted.Codes(6), (Codes{72}));
}

TEST(RollNotes, NotesBeyondTheRollsRangeMoveByOctaves) {
    MidiSong song;
    song.Note(1, 0, 0, 0, kStep).Note(1, 0, 100, kStep, kStep).Note(1, 0, 127, 2 * kStep, kStep);
    song.Note(1, 0, 99, 3 * kStep, kStep).Note(1, 0, 1, 4 * kStep, kStep);
    ConvertedSong converted(song);
    EXPECT_EQ(converted.Codes(1), (Codes{12}));
    EXPECT_EQ(converted.Codes(2), (Codes{88}));
    EXPECT_EQ(converted.Codes(3), (Codes{91}));
    EXPECT_EQ(converted.Codes(4), (Codes{99}));
    EXPECT_EQ(converted.Codes(5), (Codes{1}));
    const auto& remarks = converted.imported.summary.remarks;
    EXPECT_NE(std::find(remarks.begin(), remarks.end(),
                        "3 notes outside the roll's range were moved by octaves."),
              remarks.end());
}

TEST(RollNotes, ANoteLastsAtMostWhatItsCodeCanSay) {
    MidiSong song;
    song.Note(1, 0, 67, 0, 400 * kStep).Note(1, 0, 99, 0, 400 * kStep);
    ConvertedSong converted(song);
    // 32767 is the largest code: note 67 for 328 steps, note 99 for 327.
    EXPECT_EQ(converted.Codes(1), (Codes{32767, 32699}));
    EXPECT_EQ(converted.roll.SongLength(), 328);
}

TEST(RollNotes, ACrowdedStepKeepsTheMelodyTheLowestTheHighestAndTheLoudest) {
    MidiSong song;
    // The words are in track 1, so its note is the melody, in the middle of the chord.
    song.Lyric(1, 0, "Oh").Note(1, 0, 66, 0, kStep, 60);
    for (int pitch = 50; pitch <= 80; pitch += 3) {  // 11 notes, 50 to 80
        song.Note(2, 1, pitch, 0, kStep, pitch == 56 || pitch == 71 ? 120 : 40 + pitch - 50);
    }
    ConvertedSong converted(song);
    // 66 (melody), 50 (lowest), 80 (highest), 56 and 71 (loudest), then 77, 74, 68 by loudness.
    EXPECT_EQ(converted.Codes(1), (Codes{50, 56, 66, 68, 71, 74, 77, 80}));
    EXPECT_EQ(converted.roll.StepMelodyCode(1), 66);
    const auto& remarks = converted.imported.summary.remarks;
    EXPECT_NE(std::find(remarks.begin(), remarks.end(), "4 notes of crowded chords were left out."),
              remarks.end());
}

TEST(RollNotes, EachStepsVelocityIsTheMelodysElseTheLoudestWhereItChanges) {
    MidiSong song;
    song.Note(1, 0, 72, 0, kStep, 80).Note(1, 0, 48, 0, kStep, 110);  // melody 72 at 80
    song.Note(1, 0, 74, kStep, kStep, 80);                            // unchanged
    song.Note(1, 0, 50, 3 * kStep, kStep, 90);  // under the held melody: no melody, loudest
    song.Note(1, 0, 76, 2 * kStep, 3 * kStep, 100);
    ConvertedSong converted(song);
    ASSERT_EQ(converted.roll.StepMelodyCode(4), SongRoll::kAbsent);
    std::map<int, int> volume;
    for (int step = 0; step <= converted.roll.SongLength(); ++step) {
        if (converted.roll.StepVolume(step) != SongRoll::kAbsent) {
            volume[step] = converted.roll.StepVolume(step);
        }
    }
    // A velocity given at step n plays from step n + 1 on.
    EXPECT_EQ(volume, (std::map<int, int>{{0, 80}, {2, 100}, {3, 90}}));
}

}  // namespace
}  // namespace rollavox
