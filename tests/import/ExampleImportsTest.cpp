/*
 * Imports two example songs into a temporary folder, checks the summary that the import returns,
 * then opens the written file as a SongRoll and walks its steps from first to last. The walk
 * collects the start of the tune and follows the lyric lines, so the test covers both the import's
 * report and what can be read back from its file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "import/SongImport.h"
#include "playback/SongRoll.h"
#include "support/TempFolder.h"

#ifndef ROLLAVOX_ASSETS_DIR
#error "ROLLAVOX_ASSETS_DIR must name the folder the build makes the example songs in"
#endif

namespace rollavox {
namespace {

struct Example {
    std::string file;
    std::string title;
    int stepMs;
    int lines;
    std::string key;
    std::string melodyFrom;
    // Only as many melody notes as are listed here are compared, not the whole tune.
    std::vector<int> tuneBegins;
};

class ExampleImports : public ::testing::TestWithParam<Example> {};

TEST_P(ExampleImports, BecomeRollsWithTheirTuneAndWords) {
    const Example& example = GetParam();
    testing::TempFolder folder;
    const auto imported = ImportSong(
        std::filesystem::path(ROLLAVOX_ASSETS_DIR) / "midi" / example.file, folder / "song.rvx");
    // An assertion, not an expectation: the std::get below would throw if the import had failed.
    // The failure's message is read only when the check does not hold.
    ASSERT_TRUE(std::holds_alternative<ImportSummary>(imported))
        << std::get<ImportFailure>(imported).message;
    const auto& summary = std::get<ImportSummary>(imported);
    EXPECT_EQ(summary.title, example.title);
    EXPECT_EQ(summary.stepMs, example.stepMs);
    EXPECT_EQ(summary.lines, example.lines);
    // Stops the test here when there are no remarks, since front() needs one.
    ASSERT_FALSE(summary.remarks.empty());
    EXPECT_EQ(summary.remarks.front(), "The melody is the top voice of " + example.melodyFrom +
                                           ", whose notes match the words best.");

    ProfileStore store;
    SongRoll roll(store, folder / "song.rvx");
    EXPECT_EQ(roll.SongKeyName(), example.key);
    std::vector<int> tune;
    int lastLine = -1;
    for (int step = 1; step <= roll.SongLength(); ++step) {
        const int melody = roll.StepMelodyCode(step);
        if (melody != SongRoll::kAbsent) {
            // Each melody note is one of its step's notes, so its key goes dark with them.
            std::vector<int> notes;
            roll.ReadStepNotes(
                step, [] { return true; },
                [&notes](int, int code) { notes.push_back(code % 100); });
            EXPECT_NE(std::find(notes.begin(), notes.end(), melody), notes.end()) << step;
            if (tune.size() < example.tuneBegins.size()) {
                tune.push_back(melody);
            }
        }
        const int line = roll.StepLyricLine(step);
        if (line != SongRoll::kAbsent) {
            // A line lit at a second step fails here as well, because the number must rise by 2
            // each time.
            EXPECT_EQ(line, lastLine + 2) << step;  // every line lit, in order
            EXPECT_FALSE(roll.WordsLine(line).empty()) << step;
            lastLine = line;
        }
    }
    // A tune with fewer notes than listed fails too, as the lengths then differ.
    EXPECT_EQ(tune, example.tuneBegins);
    // Catches lines missing at the end, which the check inside the loop cannot see.
    EXPECT_EQ(lastLine, roll.SongLines());
}

INSTANTIATE_TEST_SUITE_P(
    Songs, ExampleImports,
    ::testing::Values(
        // Karaoke text; soprano and alto on one track, the soprano the tune; 3/4 at 108.
        Example{"clementine.kar",
                "Clementine",
                139,
                8,
                "F",
                "track 3 (\"Voices\")",
                {65, 65, 65, 60, 69, 69}},
        // Lyric events without line marks; a slower last line; drums left out.
        Example{"saints.mid",
                "When the Saints Go Marching In",
                129,
                4,
                "C",
                "track 3 (\"Melody\")",
                {60, 64, 65, 67, 60, 64}}),
    [](const ::testing::TestParamInfo<Example>& info) {
        // Test names may not contain a dot, so "clementine.kar" becomes "clementine".
        return info.param.file.substr(0, info.param.file.find('.'));
    });

}  // namespace
}  // namespace rollavox
