/*
 * Exercises SungLines from plain text to timed lines. SetText splits the words into lines,
 * BeginSync starts a pass over a song of known length, Tap hands the next line a step, and Move
 * shifts one line afterwards. The cases read the outcome through StepOf, where an empty optional
 * marks a line without a step. The song is one bar of 16 steps, so 1 and 16 are the limits the
 * timing cases press against.
 */
#include "songmaker/SungLines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace rollavox {
namespace {

using Steps = std::vector<std::optional<int>>;

const SongShape kOneBar = SongShape::Of(120, 1);  // 16 steps

Steps StepsOf(const SungLines& words) {
    Steps steps;
    for (int i = 0; i < static_cast<int>(words.lines().size()); ++i) {
        steps.push_back(words.StepOf(i));
    }
    return steps;
}

SungLines Words(const std::string& text) {
    SungLines words;
    words.SetText(text);
    return words;
}

TEST(SungLines, EachLineOfTextIsASungLineAndEmptyLinesAreNot) {
    const SungLines words = Words("  Oh my darling \r\n\n\t\nOh my darling Clémentine\n");
    // As the roll holds them: Windows-1252, the outer spaces gone.
    EXPECT_EQ(words.lines(),
              (std::vector<std::string>{"Oh my darling", "Oh my darling Cl\xE9mentine"}));
    EXPECT_FALSE(words.Problem());
}

TEST(SungLines, ALineLongerThanARollHoldsIsNamedByItsPlaceInTheText) {
    const std::string longest(63, 'a');
    EXPECT_FALSE(Words("la\n" + longest).Problem());
    // A character outside ASCII counts once, as the roll holds it.
    EXPECT_FALSE(Words(std::string(62, 'a') + "\xC3\xA9").Problem());
    // The empty second line counts towards the number, so the line of 65 is the third. The fourth,
    // with 64, is too long as well, but just the first is reported.
    EXPECT_EQ(Words("la\n\n" + longest + "aa\n" + longest + "a").Problem(),
              "Line 3 has 65 characters; a line holds 63 at most.");
}

struct SyncCase {
    std::string what;
    std::vector<int> taps;  // the steps tapped on
    Steps expected;
};

class Sync : public ::testing::TestWithParam<SyncCase> {};

TEST_P(Sync, EachTapGivesTheNextLineTheStepItFallsOn) {
    SungLines words = Words("one\ntwo\nthree");
    words.BeginSync(kOneBar);
    for (const int step : GetParam().taps) {
        words.Tap(step);
    }
    EXPECT_EQ(StepsOf(words), GetParam().expected);
}

// Steps must rise strictly: the second tap on 5 becomes 6 and the third 7. A tap on 0 is raised to
// 1, while one on 17 lies past the last step and leaves its line without any.
INSTANTIATE_TEST_SUITE_P(
    Cases, Sync,
    ::testing::Values(SyncCase{"OnTheirSteps", {1, 5, 9}, {1, 5, 9}},
                      SyncCase{"BeforeStepOneIsStepOne", {0, 3}, {1, 3, std::nullopt}},
                      SyncCase{"TwoTapsOnOneStep", {5, 5, 5}, {5, 6, 7}},
                      SyncCase{"MoreTapsThanLines", {1, 2, 3, 4}, {1, 2, 3}},
                      SyncCase{"AfterTheSongEnds", {1, 16, 17}, {1, 16, std::nullopt}}),
    [](const auto& info) { return info.param.what; });

TEST(SungLines, ASecondSyncPassReplacesTheFirst) {
    SungLines words = Words("one\ntwo");
    words.BeginSync(kOneBar);
    words.Tap(1);
    words.Tap(5);
    words.BeginSync(kOneBar);
    // Tap returns the index of the line it timed; 0 shows that the new pass starts from the first
    // line.
    EXPECT_EQ(words.Tap(3), 0);
    EXPECT_EQ(StepsOf(words), (Steps{3, std::nullopt}));
    EXPECT_EQ(words.Tap(4), 1);
    EXPECT_FALSE(words.Tap(5));
    EXPECT_EQ(StepsOf(words), (Steps{3, 4}));
}

TEST(SungLines, ALineMovesAStepAtATimeWithinTheSongAndBetweenItsNeighbours) {
    SungLines words = Words("one\ntwo\nthree");
    words.BeginSync(kOneBar);
    for (const int step : {1, 5, 16}) {
        words.Tap(step);
    }
    EXPECT_EQ(StepsOf(words), (Steps{1, 5, 16}));
    EXPECT_FALSE(words.Move(0, -1));  // before step 1
    EXPECT_FALSE(words.Move(2, +1));  // after the last step
    EXPECT_TRUE(words.Move(1, -1));
    EXPECT_TRUE(words.Move(1, -1));
    EXPECT_TRUE(words.Move(1, -1));
    EXPECT_FALSE(words.Move(1, -1));  // onto line one's step
    EXPECT_FALSE(words.Move(0, +1));  // onto line two's
    // Line two has to leave step 2 first, or line one could not move there.
    EXPECT_TRUE(words.Move(1, +1));
    EXPECT_TRUE(words.Move(0, +1));
    EXPECT_EQ(StepsOf(words), (Steps{2, 3, 16}));
    EXPECT_FALSE(words.Move(3, +1));  // no such line
}

TEST(SungLines, EditedWordsKeepTheStepsOfTheLinesInTheirPlaces) {
    SungLines words = Words("one\ntwo");
    words.BeginSync(kOneBar);
    words.Tap(1);
    words.Tap(5);
    // Steps belong to a line's position, not its wording, so a rewritten line keeps its step.
    words.SetText("One!\nTwo!\nthree");
    EXPECT_EQ(StepsOf(words), (Steps{1, 5, std::nullopt}));
    words.SetText("only");
    EXPECT_EQ(StepsOf(words), (Steps{1}));
}

}  // namespace
}  // namespace rollavox
