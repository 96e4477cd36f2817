#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "import/MidiSong.h"

namespace rollavox {
namespace {

using testing::ConvertedSong;
using testing::MidiSong;

// A melody of one note per onset, in quarter-note ticks of 480.
MidiSong Onsets(MidiSong song, const std::vector<std::uint64_t>& ticks) {
    for (const auto tick : ticks) {
        song.Note(1, 0, 60, tick, 40);
    }
    return song;
}

struct GridCase {
    std::string name;
    MidiSong song;
    int stepMs;
    std::vector<int> noteSteps;
};

class GridChoice : public ::testing::TestWithParam<GridCase> {};

TEST_P(GridChoice, GivesTheStepLengthAndPutsEachNoteOnItsStep) {
    ConvertedSong converted(GetParam().song);
    EXPECT_EQ(converted.roll.SongTempo(), GetParam().stepMs);
    EXPECT_EQ(converted.NoteSteps(), GetParam().noteSteps);
    EXPECT_EQ(converted.imported.summary.stepMs, GetParam().stepMs);
}

INSTANTIATE_TEST_SUITE_P(
    Files, GridChoice,
    ::testing::Values(
        // 120 beats a minute unless the file says otherwise: a sixteenth is 125 ms.
        GridCase{"QuartersAndEighthsAtTheDefaultTempo",
                 Onsets(MidiSong(), {0, 480, 960, 1200}),
                 125,
                 {1, 5, 9, 11}},
        GridCase{"SixteenthsOfTheFirstTempo",
                 Onsets(MidiSong().Tempo(0, 0, 600000), {0, 120, 360, 480}),
                 150,
                 {1, 2, 4, 5}},
        // Eighth triplets do not fall on sixteenths: sixteenth triplets do.
        GridCase{"EighthTriplets",
                 Onsets(MidiSong(), {0, 160, 320, 480, 640, 800}),
                 83,
                 {1, 3, 5, 7, 9, 11}},
        GridCase{"ThirtySeconds",
                 Onsets(MidiSong(), {0, 60, 120, 180, 240, 480}),
                 63,
                 {1, 2, 3, 4, 5, 9}},
        GridCase{"SixteenthsAndTriplets",
                 Onsets(MidiSong(), {0, 120, 240, 360, 480, 640, 800, 960}),
                 42,
                 {1, 4, 7, 10, 13, 17, 21, 25}},
        // A tenth of the notes off the grid does not make it finer.
        GridCase{"AFewGraceNotes",
                 Onsets(MidiSong(), {0, 120, 240, 360, 480, 600, 720, 840, 960, 1020}),
                 125,
                 {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        // Real time across a tempo change: two quarters at 120, then quarters at 60.
        GridCase{"TempoChange",
                 Onsets(MidiSong().Tempo(0, 0, 500000).Tempo(0, 960, 1000000),
                        {0, 480, 960, 1440, 1920}),
                 125,
                 {1, 5, 9, 17, 25}},
        // The tempo at the first note counts, not the one before it, and the first note starts
        // a step: at 250 ms, so steps start at 50, 150, 250, ... ms.
        // Sixteenths at 120, then at 100: the grid stays the first tempo's, and the later notes
        // go to the steps nearest their real times rather than calling for a finer grid.
        GridCase{"SixteenthsAcrossATempoChange",
                 Onsets(MidiSong().Tempo(0, 960, 600000),
                        {0, 120, 240, 360, 480, 600, 720, 840, 960, 1080, 1200, 1320, 1440, 1560,
                         1680, 1800, 1920}),
                 125,
                 {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 19}},
        GridCase{"TempoSetAtThePickup",
                 Onsets(MidiSong().Tempo(0, 0, 500000).Tempo(0, 240, 400000), {240, 480, 720}),
                 100,
                 {3, 5, 7}},
        GridCase{"TimedInFrames",
                 Onsets(MidiSong::Smpte(25, 40), {0, 125, 250, 1000}),
                 125,
                 {1, 2, 3, 9}},
        // A song longer than 32767 sixteenths gets eighths.
        GridCase{
            "TooLongForSixteenths", Onsets(MidiSong(), {0, 480, 17000 * 240}), 250, {1, 3, 17001}}),
    [](const ::testing::TestParamInfo<GridCase>& info) { return info.param.name; });

TEST(GridChoice, ASongLongerThanARollHoldsAtAWholeNoteAStepIsRefused) {
    const auto converted =
        ConvertMidiFile(Onsets(MidiSong(), {0, 32768ull * 4 * 480}).File(), "long");
    ASSERT_TRUE(std::holds_alternative<ImportFailure>(converted));
    EXPECT_EQ(std::get<ImportFailure>(converted).message, "The song is too long for a roll.");
}

TEST(GridChoice, TheOnTimeShareCountsNotesWithinAQuarterStepOfTheirStep) {
    ConvertedSong straight(Onsets(MidiSong(), {0, 120, 240, 360}));
    EXPECT_DOUBLE_EQ(straight.imported.summary.onTimeShare, 1.0);
    // A human touch 20 ms early on every other note still counts on a 125 ms grid.
    ConvertedSong played(Onsets(MidiSong(), {0, 461, 960, 1421, 1920}));
    EXPECT_EQ(played.roll.SongTempo(), 125);
    EXPECT_DOUBLE_EQ(played.imported.summary.onTimeShare, 1.0);
    // Free playing that no grid fits keeps sixteenths, with its share told.
    ConvertedSong loose(Onsets(MidiSong(), {0, 130, 276, 523, 1166}));
    EXPECT_EQ(loose.roll.SongTempo(), 125);
    EXPECT_EQ(loose.NoteSteps(), (std::vector<int>{1, 2, 3, 5, 11}));
    EXPECT_DOUBLE_EQ(loose.imported.summary.onTimeShare, 0.4);
}

}  // namespace
}  // namespace rollavox
