/*
 * Checks how a song's words reach the roll: on which lines they stand, on which steps the lines
 * are lit, and which verses and texts are left out. The songs with words give each syllable a
 * melody note on the same tick, either through Sing or event by event. ConvertedSong then turns
 * them into a roll, and the helpers read its lines and remarks back.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "import/MidiSong.h"

namespace rollavox {
namespace {

using testing::ConvertedSong;
using testing::MidiSong;
using Lit = std::vector<std::pair<int, int>>;

constexpr std::uint64_t kStep = 120;  // a sixteenth at 480 ticks a quarter

// Sings the words, one to a melody note every second step from firstStep (counted from 0):
// lyric events in lyricTrack, the notes in track 1.
void Sing(MidiSong& song, int lyricTrack, std::uint64_t firstStep, const std::string& words) {
    std::istringstream in(words);
    std::string word;
    for (std::uint64_t step = firstStep; in >> word; step += 2) {
        // The space ends the word; without it the next lyric would be read as a further syllable
        // of the same word.
        song.Lyric(lyricTrack, step * kStep, word + " ");
        // The pitch depends on the step alone and the track is fixed, so verses sung over the same
        // steps repeat the same notes and share one tune.
        song.Note(1, 0, 60 + static_cast<int>(step % 12), step * kStep, 2 * kStep);
    }
}

std::string AllWords(ConvertedSong& converted) {
    std::string all;
    // SongLines is the number of the last line, so the loop includes it; with no words it is -1
    // and the loop doesn't run. Empty lines between the sung ones are skipped.
    for (int line = 0; line <= converted.roll.SongLines(); ++line) {
        const std::string text = converted.roll.WordsLine(line);
        all += text.empty() ? "" : (all.empty() ? "" : " ") + text;
    }
    return all;
}

bool HasRemark(ConvertedSong& converted, const std::string& remark) {
    const auto& remarks = converted.imported.summary.remarks;
    return std::find(remarks.begin(), remarks.end(), remark) != remarks.end();
}

TEST(RollWords, EachLineIsLitOnTheStepOfItsFirstSyllableEveryOtherLineFromOne) {
    MidiSong song;
    // "\" opens a paragraph, "/" a line and a leading space a word, so " cav" and "ern," become
    // one word, "cavern,".
    song.TrackName(2, "Words")
        .Text(2, 0, "@KMIDI KARAOKE FILE")
        .Text(2, 0, "@TClementine")
        .Text(2, 0, "\\In")
        .Text(2, 2 * kStep, " a")
        .Text(2, 4 * kStep, " cav")
        .Text(2, 6 * kStep, "ern,")
        .Text(2, 10 * kStep, "/Ex")
        .Text(2, 12 * kStep, "ca")
        .Text(2, 14 * kStep, "vat")
        .Text(2, 16 * kStep, "ing");
    for (std::uint64_t step : {0, 2, 4, 6, 10, 12, 14, 16}) {
        song.Note(1, 0, 65, step * kStep, 2 * kStep);
    }
    ConvertedSong converted(song);
    EXPECT_EQ(converted.roll.SongTitle(), "Clementine");
    EXPECT_EQ(converted.roll.SongLines(), 3);
    EXPECT_EQ(converted.roll.WordsLine(0), "");
    EXPECT_EQ(converted.roll.WordsLine(1), "In a cavern,");
    EXPECT_EQ(converted.roll.WordsLine(2), "");
    EXPECT_EQ(converted.roll.WordsLine(3), "Excavating");
    EXPECT_EQ(converted.LitLines(), (Lit{{1, 1}, {11, 3}}));
    EXPECT_EQ(converted.imported.summary.lines, 2);
}

TEST(RollWords, VersesOneAfterAnotherAreAllSung) {
    MidiSong song;
    Sing(song, 2, 0, "Oh my darling, oh my darling, oh my darling Clementine.");
    // The first verse has ten words, two steps each, and ends after 20 steps. This one starts at
    // 32, so the two never overlap and both are kept.
    Sing(song, 3, 32, "You are lost and gone forever, dreadful sorry Clementine.");
    ConvertedSong converted(song);
    EXPECT_EQ(AllWords(converted),
              "Oh my darling, oh my darling, oh my darling Clementine. You are lost and gone "
              "forever, dreadful sorry Clementine.");
    EXPECT_EQ(converted.imported.summary.remarks.size(), 1u);  // where the melody came from
}

TEST(RollWords, StackedVersesUnderOneTuneKeepTheFirst) {
    // One and two verses left over bring out the singular and the plural of the remark.
    for (const auto& [verses, remark] : {std::pair{2, "1 more verse was left out."},
                                         std::pair{3, "2 more verses were left out."}}) {
        MidiSong song;
        Sing(song, 2, 0, "Oh my darling, oh my darling, oh my darling Clementine.");
        for (int verse = 1; verse < verses; ++verse) {
            // Starts at 0 like the first verse, in a lyric track of its own, so its nine words
            // fall on notes that already have words.
            Sing(song, 2 + verse, 0, "You are lost and gone forever, dreadful sorry Clementine.");
        }
        ConvertedSong converted(song);
        EXPECT_EQ(AllWords(converted), "Oh my darling, oh my darling, oh my darling Clementine.");
        EXPECT_TRUE(HasRemark(converted, remark));
        // The remark must also reach the sentence shown for the import, not just the summary.
        EXPECT_NE(DescribeImport(converted.imported.summary, "x.rvx").find(remark),
                  std::string::npos);
    }
}

TEST(RollWords, TextEventsOfAFileThatIsNoKaraokeFileAreNotWords) {
    MidiSong song;
    // No "@" header makes this a karaoke file, so its texts count as notes about the file and the
    // song stays without lines.
    song.Text(0, 0, "Sequenced by somebody").Text(0, 0, "Copyright notice");
    song.Note(1, 0, 60, 0, kStep);
    ConvertedSong converted(song);
    EXPECT_EQ(converted.roll.SongLines(), -1);
}

}  // namespace
}  // namespace rollavox
