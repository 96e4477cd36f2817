#include <gtest/gtest.h>

#include <set>
#include <string>
#include <variant>
#include <vector>

#include "import/MidiSong.h"
#include "playback/SequencerFixture.h"

namespace rollavox {
namespace {

using Strings = std::vector<std::string>;
constexpr std::uint64_t kStep = 120;  // a sixteenth at 480 ticks a quarter: 125 ms

// A bar of accompaniment, then a tune that carries its words: "Oh my" from step 5, "darling"
// from step 9, over a second chord.
class ImportedSongPlayback : public testing::SequencerFixture {
  protected:
    ImportedSongPlayback() {
        testing::MidiSong song;
        song.TrackName(0, "Darling");
        song.Note(2, 1, 48, 0, 8 * kStep).Note(2, 1, 50, 8 * kStep, 4 * kStep);
        song.Note(1, 0, 60, 4 * kStep, 2 * kStep).Lyric(1, 4 * kStep, "Oh ");
        song.Note(1, 0, 62, 6 * kStep, 2 * kStep).Lyric(1, 6 * kStep, "my\r");
        song.Note(1, 0, 64, 8 * kStep, 4 * kStep).Lyric(1, 8 * kStep, "dar");
        song.Lyric(1, 10 * kStep, "ling");
        auto converted = ConvertMidiFile(song.File(), "darling");
        text = std::get<ImportedRoll>(converted).text;
    }

    std::string text;
};

TEST_F(ImportedSongPlayback, PlaysEveryNoteOnItsStepAndLightsEachLineAStepAhead) {
    OpenRoll(text);
    Start(StepMode::Accompaniment);
    RunUntil(550);  // step 4 plays at 500 ms and lights the line sung on step 5
    EXPECT_EQ(lyrics.calls, (Strings{"scroll", "line 1"}));
    RunUntil(1050);
    EXPECT_EQ(lyrics.calls, (Strings{"scroll", "line 1", "scroll", "line 3"}));
    EXPECT_EQ(roll.WordsLine(1), "Oh my");
    EXPECT_EQ(roll.WordsLine(3), "darling");
    RunUntil(1200);
    EXPECT_EQ(keys.lit, (std::set<int>{50, 64}));
    RunUntil(3000);
    EXPECT_EQ(Notes(),
              (Strings{"125 on 48", "625 on 60", "875 off 60", "875 on 62", "1125 off 48",
                       "1125 off 62", "1125 on 50", "1125 on 64", "1625 off 50", "1625 off 64"}));
    EXPECT_TRUE(SongEnded());
}

TEST_F(ImportedSongPlayback, MelodyPlaysTheTuneFromItsFirstSungStep) {
    OpenRoll(text);
    player.MelodyClicked();
    RunUntil(700);
    EXPECT_EQ(Notes(),
              (Strings{"125 on 60", "375 off 60", "375 on 62", "625 off 62", "625 on 64"}));
    EXPECT_EQ(keys.lit, (std::set<int>{64}));  // the melody alone is lit
}

}  // namespace
}  // namespace rollavox
