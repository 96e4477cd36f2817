/*
 * Pins down the exact text of a three-column song catalogue. Stored text gives a heading, a line
 * with a song count and then the side column, which ends the third column; the titles fill the
 * remaining cells. The tests lay out made-up titles, split the result into lines and compare
 * single rows, so spacing counts as much as order. Row r of the columns, counted from 0, is line r
 * + 2.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "windows/SongCatalogue.h"

namespace rollavox {
namespace {

// The space after SIDE ONE is deliberate test data: the expected rows keep it.
constexpr std::string_view kStored = "Heading\nCollection, {songs} songs.\nSIDE ONE \nSIDE TWO";

// Keeps empty lines, so indexes match rows; text ending in a newline yields a last empty line.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        // Without a newline, end is npos and the huge count is cut to the rest of the text.
        lines.push_back(text.substr(start, end - start));
        if (end == std::string::npos) {
            return lines;
        }
        start = end + 1;
    }
}

// Numbers start at 1, so a title's number shows its cell. The count must not be negative, as it is
// cast to an unsigned size.
std::vector<std::string> Titles(int count) {
    std::vector<std::string> titles;
    titles.reserve(static_cast<std::size_t>(count));
    for (int i = 1; i <= count; ++i) {
        titles.push_back("Song " + std::to_string(i));
    }
    return titles;
}

std::string Spaces(std::size_t count) {
    return std::string(count, ' ');
}

// Columns are 34 characters wide, so the third starts after 68. Rows without text carry no
// padding.
TEST(SongCatalogue, AFewTitlesHeadTheFirstColumnAndTheSideColumnEndsTheThird) {
    const std::vector<std::string> lines =
        Lines(LayOutCatalogue(kStored, std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
    ASSERT_EQ(lines.size(), 2u + 26u);
    EXPECT_EQ(lines[0], "Heading");
    EXPECT_EQ(lines[1], "Collection, 3 songs.");
    EXPECT_EQ(lines[2], "Alpha");
    EXPECT_EQ(lines[4], "Gamma");
    EXPECT_EQ(lines[5], "");
    EXPECT_EQ(lines[25], "");
    EXPECT_EQ(lines[26], Spaces(68) + "SIDE ONE ");
    EXPECT_EQ(lines[27], Spaces(68) + "SIDE TWO");
}

// Song 76 lands in row 23 of the third column, directly above the two side cells.
TEST(SongCatalogue, ColumnsFillTopToBottomThenTheThirdAboveTheSideColumn) {
    // 26 rows hold 3 x 26 - 2 titles beside the two side cells.
    const std::vector<std::string> lines = Lines(LayOutCatalogue(kStored, Titles(76)));
    ASSERT_EQ(lines.size(), 2u + 26u);
    EXPECT_EQ(lines[2], "Song 1" + Spaces(28) + "Song 27" + Spaces(27) + "Song 53");
    EXPECT_EQ(lines[25], "Song 24" + Spaces(27) + "Song 50" + Spaces(27) + "Song 76");
    EXPECT_EQ(lines[26], "Song 25" + Spaces(27) + "Song 51" + Spaces(27) + "SIDE ONE ");
}

TEST(SongCatalogue, MoreTitlesThanTwentySixRowsHoldMakeMoreRows) {
    const std::vector<std::string> lines = Lines(LayOutCatalogue(kStored, Titles(100)));
    // 34 rows: 34 + 34 + 32 titles, then the two side cells.
    ASSERT_EQ(lines.size(), 2u + 34u);
    EXPECT_EQ(lines[1], "Collection, 100 songs.");
    EXPECT_EQ(lines[2], "Song 1" + Spaces(28) + "Song 35" + Spaces(27) + "Song 69");
    EXPECT_EQ(lines[33], "Song 32" + Spaces(27) + "Song 66" + Spaces(27) + "Song 100");
    EXPECT_EQ(lines[35], "Song 34" + Spaces(27) + "Song 68" + Spaces(27) + "SIDE TWO");
}

// The side column sets the row count here: 30 entries need 30 rows, though there is one title.
TEST(SongCatalogue, ASideColumnLongerThanTwentySixRowsIsShownWhole) {
    std::string stored = "H\nC";
    for (int i = 1; i <= 30; ++i) {
        stored += "\nS" + std::to_string(i);
    }
    const std::vector<std::string> lines = Lines(LayOutCatalogue(stored, Titles(1)));
    ASSERT_EQ(lines.size(), 2u + 30u);
    EXPECT_EQ(lines[2], "Song 1" + Spaces(62) + "S1");
    EXPECT_EQ(lines[31], Spaces(68) + "S30");
}

// With 26 rows, the 27th title heads the second column. A 40-character title overruns its 34, so
// two spaces still part it from the next.
TEST(SongCatalogue, ALongTitlePushesTheNextColumnOnAndCharactersAreCounted) {
    std::vector<std::string> titles = Titles(26);
    titles.push_back("Caf\u00E9");
    titles[0] = std::string(40, 'x');
    const std::vector<std::string> lines = Lines(LayOutCatalogue(kStored, titles));
    EXPECT_EQ(lines[2], std::string(40, 'x') + "  Caf\u00E9");
    titles[0] = "Caf\u00E9";
    // Four characters need 30 spaces to reach 34; counting UTF-8 bytes would give 29.
    EXPECT_EQ(Lines(LayOutCatalogue(kStored, titles))[2], "Caf\u00E9" + Spaces(30) + "Caf\u00E9");
}

// The count is filled into the stored text, never into a title that happens to contain the
// placeholder.
TEST(SongCatalogue, ATitleIsShownAsItIs) {
    const std::vector<std::string> lines =
        Lines(LayOutCatalogue(kStored, std::vector<std::string>{"{songs}"}));
    EXPECT_EQ(lines[1], "Collection, 1 songs.");
    EXPECT_EQ(lines[2], "{songs}");
}

// An unclosed placeholder stays as plain text.
TEST(SongCatalogue, WithSongCountFillsEveryCount) {
    EXPECT_EQ(WithSongCount("a {songs} b {songs}", 12), "a 12 b 12");
    EXPECT_EQ(WithSongCount("no count", 3), "no count");
    EXPECT_EQ(WithSongCount("{songs", 3), "{songs");
}

}  // namespace
}  // namespace rollavox
