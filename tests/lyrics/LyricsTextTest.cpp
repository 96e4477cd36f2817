/*
 * Checks the text built for the lyrics box and the places of its lines. The first tests write a
 * roll to a temporary folder and compare the whole text made from it: the title, then the words
 * lines, each ended by CR LF. The later ones give LyricsLines a fixed text and ask for a line by
 * its place in the box or among the words. A TextSelection is a start and a length, and CR LF
 * counts as one character in both.
 */
#include <gtest/gtest.h>

#include <optional>

#include "lyrics/LyricsText.h"
#include "playback/SongRoll.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

class BuildLyricsTextTest : public ::testing::Test {
  protected:
    std::string Build(const std::string& roll) {
        SongRoll song(store, folder.Write("song.rvx", roll));
        return BuildLyricsText(song);
    }
    testing::TempFolder folder;
    ProfileStore store;
};

TEST_F(BuildLyricsTextTest, AnAbsentLineIsAnEmptyLine) {
    EXPECT_EQ(Build("[0]\r\nTitle=Song\r\nLines=2\r\n[Words]\r\n0=First\r\n2=Third\r\n"),
              "Song\r\nFirst\r\n\r\nThird\r\n");
}

TEST_F(BuildLyricsTextTest, WithoutLinesOnlyTheTitle) {
    EXPECT_EQ(Build("[0]\r\nTitle=Song\r\n[Words]\r\n0=First\r\n"), "Song\r\n");
}

TEST_F(BuildLyricsTextTest, LinesZeroHoldsLineZero) {
    EXPECT_EQ(Build("[0]\r\nTitle=Song\r\nLines=0\r\n[Words]\r\n0=First\r\n1=Second\r\n"),
              "Song\r\nFirst\r\n");
}

TEST_F(BuildLyricsTextTest, AMissingHeaderGivesUntitled) {
    EXPECT_EQ(Build("[Words]\r\n0=First\r\n"), "Untitled\r\n");
}

TEST_F(BuildLyricsTextTest, TextIsUtf8) {
    // The roll's bytes are read as Windows-1252: E9 is é and 80 is the euro sign. The space after
    // \x80 also ends the escape, which would otherwise take the 5 as another hex digit.
    EXPECT_EQ(Build("[0]\r\nTitle=Caf\xE9\r\nLines=0\r\n[Words]\r\n0=\x80 5\r\n"),
              "Caf\u00E9\r\n\u20AC 5\r\n");
}

// A stray CR ends the line it is in, as in any profile file, so no value brings a break into
// the box to split a line in two and move every later line.
TEST_F(BuildLyricsTextTest, AStrayCarriageReturnEndsItsLine) {
    EXPECT_EQ(Build("[0]\nTitle=A\rB\nLines=1\n[Words]\n0=one\rtwo\n1=three\n"),
              "A\r\none\r\nthree\r\n");
}

struct LocateCase {
    const char* name;
    const char* text;
    int boxLine;
    // Holds no value where the text has no such line.
    std::optional<TextSelection> selection;
};

class LocateBoxLineTest : public ::testing::TestWithParam<LocateCase> {};

TEST_P(LocateBoxLineTest, SelectsTheLineAtItsOwnPlace) {
    EXPECT_EQ(LyricsLines(GetParam().text).BoxLine(GetParam().boxLine), GetParam().selection);
}

constexpr const char* kChorusSong = "Chorus\r\nVerse one\r\nChorus\r\n\r\nVerse two\r\nChorus\r\n";

INSTANTIATE_TEST_SUITE_P(
    Lines, LocateBoxLineTest,
    ::testing::Values(
        LocateCase{"Title", kChorusSong, 0, TextSelection{0, 7}},
        LocateCase{"FirstWords", kChorusSong, 1, TextSelection{7, 10}},
        LocateCase{"ChorusEqualToTheTitle", kChorusSong, 2, TextSelection{17, 7}},
        LocateCase{"EmptyLineIsItsLineEnd", kChorusSong, 3, TextSelection{24, 1}},
        LocateCase{"ChorusAgain", kChorusSong, 5, TextSelection{35, 7}},
        LocateCase{"RestAfterTheLastLineEnd", kChorusSong, 6, std::nullopt},
        LocateCase{"FarBeyond", kChorusSong, 40, std::nullopt},
        LocateCase{"Negative", kChorusSong, -1, std::nullopt},
        LocateCase{"LastLineWithoutLineEndEndsTheText", "ROLLAVOX", 0, TextSelection{0, 8}},
        LocateCase{"NothingAfterAnUnendedLine", "ROLLAVOX", 1, std::nullopt},
        LocateCase{"EmptyText", "", 0, std::nullopt},
        LocateCase{"OnlyALineEnd", "\r\n", 0, TextSelection{0, 1}},
        LocateCase{"LoneLineFeeds", "T\nAB\n", 1, TextSelection{2, 3}},
        LocateCase{"LoneCarriageReturns", "T\rAB\r", 1, TextSelection{2, 3}},
        LocateCase{"AccentsAreOneCharacter", "Caf\u00E9\r\n\u00C9t\u00E9\r\n", 1,
                   TextSelection{5, 4}},
        LocateCase{"BeyondTheBasicPlaneIsTwo", "\U0001D11E x\r\nB\r\n", 1, TextSelection{5, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

// Words line n sits below the title; -1 is an absent line number, not the title.
TEST(LocateWordsLine, CountsFromTheLineBelowTheTitle) {
    const LyricsLines lines(kChorusSong);
    EXPECT_EQ(lines.WordsLine(0), (TextSelection{7, 10}));
    EXPECT_EQ(lines.WordsLine(1), (TextSelection{17, 7}));
    EXPECT_EQ(lines.WordsLine(4), (TextSelection{35, 7}));
    EXPECT_EQ(lines.WordsLine(5), std::nullopt);
    EXPECT_EQ(lines.WordsLine(-1), std::nullopt);
}

// The longest roll's words: every line is found at its place, the last as well as the first.
TEST(LocateWordsLine, FindsTheFirstAndLastOfThirtyTwoThousandLines) {
    std::string text = "Title\r\n";
    for (int n = 0; n <= 32766; ++n) {
        text += (n % 2 == 0 ? "ab" : "\u00E9") + std::string("\r\n");
    }
    const LyricsLines lines(text);
    EXPECT_EQ(lines.WordsLine(0), (TextSelection{6, 3}));
    EXPECT_EQ(lines.WordsLine(1), (TextSelection{9, 2}));
    EXPECT_EQ(lines.WordsLine(32766), (TextSelection{6 + 16383 * 5, 3}));
    EXPECT_EQ(lines.WordsLine(32767), std::nullopt);
    EXPECT_EQ(lines.BoxLine(32767), (TextSelection{6 + 16383 * 5, 3}));
}

}  // namespace
}  // namespace rollavox
