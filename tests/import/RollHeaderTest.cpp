/*
 * Checks the head of a converted roll, namely title, key, intro, length and tempo, and the byte
 * form of the whole text. Songs are built with MidiSong, converted by ConvertedSong and mostly
 * read back through its SongRoll; the raw text is looked at where the reader would hide a
 * difference, such as a missing entry or the line ends. The title cases share one parameterised
 * test, each with its own song and file stem.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "import/MidiSong.h"

namespace rollavox {
namespace {

using testing::ConvertedSong;
using testing::MidiSong;

constexpr std::uint64_t kStep = 120;  // a sixteenth at 480 ticks a quarter

// A song without notes is refused, so each header case needs one. The parameter is a copy, because
// chained calls on a temporary MidiSong return a reference that dies with the full expression.
MidiSong WithANote(MidiSong song) {
    song.Note(1, 0, 60, 0, kStep);
    return song;
}

// The stem is the title to fall back on. The name becomes part of the test's name, so it must be
// unique and hold only letters, digits and underscores.
struct TitleCase {
    std::string name;
    MidiSong song;
    std::string stem;
    std::string title;
};

class RollTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(RollTitle, ComesFromTheFile) {
    ConvertedSong converted(GetParam().song, GetParam().stem);
    EXPECT_EQ(converted.roll.SongTitle(), GetParam().title);
    // The summary must carry the title as the roll gives it back, cut and with its letters
    // replaced, not the raw name.
    EXPECT_EQ(converted.imported.summary.title, GetParam().title);
}

// A "@T" line goes before the track name, and the stem comes last. Of two "@T" lines the first is
// the title. The long name has 39 characters and loses its last four, "ory)".
INSTANTIATE_TEST_SUITE_P(
    Sources, RollTitle,
    ::testing::Values(
        TitleCase{"TheFirstTracksName", WithANote(MidiSong().TrackName(0, "Oh! Susanna")), "file",
                  "Oh! Susanna"},
        TitleCase{"AKaraokeTitle",
                  WithANote(MidiSong()
                                .TrackName(0, "Soft Karaoke")
                                .Text(2, 0, "@KMIDI KARAOKE FILE")
                                .Text(2, 0, "@TClementine")
                                .Text(2, 0, "@TTraditional")),
                  "file", "Clementine"},
        TitleCase{"TheFileNameWithoutOne", WithANote(MidiSong()), "my song", "my song"},
        TitleCase{"TheFileNameForABlankName", WithANote(MidiSong().TrackName(0, "   ")), "my song",
                  "my song"},
        TitleCase{"CutTo35Characters",
                  WithANote(MidiSong().TrackName(0, "The Battle Hymn of the Republic (Glory)")),
                  "file", "The Battle Hymn of the Republic (Gl"},
        TitleCase{"InWindows1252", WithANote(MidiSong().TrackName(0, "Caf\xE9 \x93Noir\x94")),
                  "file", "Caf\u00E9 \u201CNoir\u201D"},
        // Letters Windows-1252 lacks become their nearest.
        TitleCase{"FromUtf8", WithANote(MidiSong().TrackName(0, "\u0108u \u015Di \u2014 1")),
                  "file", "Cu si \u2014 1"}),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return info.param.name; });

TEST(RollHeader, KeyFromTheKeySignature) {
    // A negative count means flats. Major and minor keys share the counts, so 0 with minor set is
    // Am and not C.
    const struct {
        int sharps;
        bool minor;
        const char* key;
    } cases[] = {{1, false, "G"}, {-2, false, "Bb"}, {3, true, "F#m"},
                 {0, true, "Am"}, {-7, false, "Cb"}, {7, true, "A#m"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        ConvertedSong converted(WithANote(MidiSong().KeySignature(0, c.sharps, c.minor)));
        EXPECT_EQ(converted.roll.SongKeyName(), c.key);
    }
    ConvertedSong without(WithANote(MidiSong()));
    // Without a key signature the entry is missing altogether; no default key is written.
    EXPECT_EQ(without.imported.text.find("Key="), std::string::npos);
}

TEST(RollHeader, IntroEndsTheStepBeforeTheFirstSyllable) {
    MidiSong song;
    song.Note(2, 1, 48, 0, 8 * kStep);  // a bar of accompaniment first
    song.Lyric(1, 6 * kStep, "Oh ").Note(1, 0, 60, 6 * kStep, 2 * kStep);
    song.Lyric(1, 8 * kStep, "Su").Note(1, 0, 62, 8 * kStep, 2 * kStep);
    ConvertedSong converted(song);
    // The first syllable falls on tick 6 * 120, which is step 7 counted from 1, so the intro ends
    // at 6. The last note ends at tick 10 * 120, hence ten steps, and with no tempo event a
    // quarter is 500 ms, a step 125.
    EXPECT_EQ(converted.roll.SongIntroStep(), 6);
    EXPECT_EQ(converted.roll.SongLength(), 10);
    EXPECT_EQ(converted.roll.SongTempo(), 125);
}

TEST(RollHeader, WithoutWordsIntroEndsTheStepBeforeTheFirstMelodyNote) {
    MidiSong song;
    song.Note(2, 1, 48, 0, 4 * kStep).Note(2, 1, 50, 4 * kStep, 4 * kStep);
    // Three notes against two make this the busiest part and so the melody. It starts on step 9.
    song.Note(1, 0, 72, 8 * kStep, kStep)
        .Note(1, 0, 74, 9 * kStep, kStep)
        .Note(1, 0, 76, 10 * kStep, kStep);
    ConvertedSong converted(song);
    EXPECT_EQ(converted.roll.StepMelodyCode(9), 72);
    EXPECT_EQ(converted.roll.SongIntroStep(), 8);
    // SongLines gives the number of the last line, counted from 0, so -1 means no lines.
    EXPECT_EQ(converted.roll.SongLines(), -1);
    EXPECT_EQ(converted.imported.summary.lines, 0);
}

TEST(RollHeader, TheTextIsWindows1252WithCrLfLineEndsAndItsSectionsInOrder) {
    MidiSong song;
    song.TrackName(0, "Caf\u00E9").Lyric(1, 0, "Caf\u00E9 ").Note(1, 0, 60, 0, kStep);
    ConvertedSong converted(song);
    const std::string& text = converted.imported.text;
    // "[0]" with its line end is 5 bytes, the title entry 10 and its line end 2. The accented
    // letter takes one byte here, where UTF-8 needs two.
    EXPECT_EQ(text.substr(0, 17), "[0]\r\nTitle=Caf\xE9\r\n");
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1);
    // Equal counts catch a bare line feed further down, which the check of the first line end
    // can't see.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'),
              std::count(text.begin(), text.end(), '\r'));
    EXPECT_LT(text.find("[0]"), text.find("[Words]"));
    EXPECT_LT(text.find("[Words]"), text.find("[Volume]"));
    EXPECT_LT(text.find("[Volume]"), text.find("[1]"));
    EXPECT_EQ(converted.roll.WordsLine(1), "Caf\u00E9");
}

}  // namespace
}  // namespace rollavox
