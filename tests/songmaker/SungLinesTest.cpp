#include "songmaker/SungLines.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace rollavox {
namespace {

using std::chrono::milliseconds;
using Steps = std::vector<std::optional<int>>;

const SongShape kOneBar = SongShape::Of(120, 1);  // 16 steps of 125 ms
constexpr auto kStepOne = milliseconds(1000);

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
    EXPECT_EQ(Words("la\n\n" + longest + "aa\n" + longest + "a").Problem(),
              "Line 3 has 65 characters; a line holds 63 at most.");
}

struct SyncCase {
    std::string what;
    std::vector<long long> tapsMs;  // from step 1's start
    Steps expected;
};

class Sync : public ::testing::TestWithParam<SyncCase> {};

TEST_P(Sync, EachTapGivesTheNextLineTheStepItFallsOn) {
    SungLines words = Words("one\ntwo\nthree");
    words.BeginSync(kOneBar, kStepOne);
    for (const long long ms : GetParam().tapsMs) {
        words.Tap(kStepOne + milliseconds(ms));
    }
    EXPECT_EQ(StepsOf(words), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Sync,
    ::testing::Values(SyncCase{"OnTheirSteps", {0, 500, 1000}, {1, 5, 9}},
                      SyncCase{"NearestStep", {60, 560, 1070}, {1, 5, 10}},
                      SyncCase{"BeforeStepOneIsStepOne", {-400, 250}, {1, 3, std::nullopt}},
                      SyncCase{"TwoTapsOnOneStep", {500, 510, 520}, {5, 6, 7}},
                      SyncCase{"MoreTapsThanLines", {0, 125, 250, 375}, {1, 2, 3}},
                      SyncCase{"AfterTheSongEnds", {0, 1875, 2000}, {1, 16, std::nullopt}}),
    [](const auto& info) { return info.param.what; });

TEST(SungLines, ASecondSyncPassReplacesTheFirst) {
    SungLines words = Words("one\ntwo");
    words.BeginSync(kOneBar, kStepOne);
    words.Tap(kStepOne);
    words.Tap(kStepOne + milliseconds(500));
    words.BeginSync(kOneBar, milliseconds(5000));
    EXPECT_EQ(words.Tap(milliseconds(5250)), 0);
    EXPECT_EQ(StepsOf(words), (Steps{3, std::nullopt}));
    EXPECT_EQ(words.Tap(milliseconds(5375)), 1);
    EXPECT_FALSE(words.Tap(milliseconds(5500)));
    EXPECT_EQ(StepsOf(words), (Steps{3, 4}));
}

TEST(SungLines, ALineMovesAStepAtATimeWithinTheSongAndBetweenItsNeighbours) {
    SungLines words = Words("one\ntwo\nthree");
    words.BeginSync(kOneBar, kStepOne);
    for (const long long ms : {0, 500, 1875}) {
        words.Tap(kStepOne + milliseconds(ms));
    }
    EXPECT_EQ(StepsOf(words), (Steps{1, 5, 16}));
    EXPECT_FALSE(words.Move(0, -1));  // before step 1
    EXPECT_FALSE(words.Move(2, +1));  // after the last step
    EXPECT_TRUE(words.Move(1, -1));
    EXPECT_TRUE(words.Move(1, -1));
    EXPECT_TRUE(words.Move(1, -1));
    EXPECT_FALSE(words.Move(1, -1));  // onto line one's step
    EXPECT_FALSE(words.Move(0, +1));  // onto line two's
    EXPECT_TRUE(words.Move(1, +1));
    EXPECT_TRUE(words.Move(0, +1));
    EXPECT_EQ(StepsOf(words), (Steps{2, 3, 16}));
    EXPECT_FALSE(words.Move(3, +1));  // no such line
}

TEST(SungLines, EditedWordsKeepTheStepsOfTheLinesInTheirPlaces) {
    SungLines words = Words("one\ntwo");
    words.BeginSync(kOneBar, kStepOne);
    words.Tap(kStepOne);
    words.Tap(kStepOne + milliseconds(500));
    words.SetText("One!\nTwo!\nthree");
    EXPECT_EQ(StepsOf(words), (Steps{1, 5, std::nullopt}));
    words.SetText("only");
    EXPECT_EQ(StepsOf(words), (Steps{1}));
}

}  // namespace
}  // namespace rollavox
