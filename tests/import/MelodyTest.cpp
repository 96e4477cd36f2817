/*
 * Checks which part of a song the converter takes for the melody, and the remark that gives the
 * reason. Each test builds a MidiSong, converts it through ConvertedSong and compares the step and
 * note pairs read from the roll. In the first four tests Chords sets a busier part against the
 * tune: with words the tune must win all the same, without words it must lose.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "import/MidiSong.h"

namespace rollavox {
namespace {

using testing::ConvertedSong;
using testing::MidiSong;
using Melody = std::vector<std::pair<int, int>>;

constexpr std::uint64_t kStep = 120;  // a sixteenth at 480 ticks a quarter

// Three syllables on steps 1, 5 and 9.
MidiSong& Sung(MidiSong& song, int track) {
    return song.Lyric(track, 0, "Oh ")
        .Lyric(track, 4 * kStep, "my ")
        .Lyric(track, 8 * kStep, "dar");
}

// High chords on every eighth, more notes than any tune: the part a plain guess would take.
MidiSong& Chords(MidiSong& song, int track, int channel) {
    // Six chords of two notes make 12 notes against two or three of the tune, and they lie above
    // it, so neither count nor height speaks for the tune.
    for (std::uint64_t step = 0; step < 12; step += 2) {
        song.Note(track, channel, 76, step * kStep, kStep)
            .Note(track, channel, 79, step * kStep, kStep);
    }
    return song;
}

std::string Remark(ConvertedSong& converted) {
    // The sentence on the melody is expected first in the list; with no remarks the empty result
    // fails the comparison instead of reading past the end.
    return converted.imported.summary.remarks.empty() ? ""
                                                      : converted.imported.summary.remarks.front();
}

TEST(MelodyChoice, IsTheTrackThatHoldsTheWords) {
    MidiSong song;
    // Tracks count from 0 here and from 1 in the remark, and the line end after the name must not
    // show up there.
    song.TrackName(2, "Voice\r\n");
    Sung(song, 2)
        .Note(2, 0, 60, 0, 4 * kStep)
        .Note(2, 0, 62, 4 * kStep, 4 * kStep)
        .Note(2, 0, 64, 8 * kStep, 4 * kStep);
    Chords(song, 1, 1);
    ConvertedSong converted(song);
    EXPECT_EQ(converted.Melody(), (Melody{{1, 60}, {5, 62}, {9, 64}}));
    EXPECT_EQ(Remark(converted),
              "The melody is the top voice of track 3 (\"Voice\"), which holds the words.");
}

TEST(MelodyChoice, IsThePartWhoseNotesMatchTheWordsWhenTheWordsHaveATrackOfTheirOwn) {
    MidiSong song;
    Sung(song, 1);
    song.TrackName(2, "Flute");
    song.Note(2, 0, 60, 0, 4 * kStep)
        .Note(2, 0, 62, 4 * kStep, 4 * kStep)
        .Note(2, 0, 64, 8 * kStep, 4 * kStep);
    // The chords also strike on all three syllable steps, but on three other steps too, while each
    // flute note has its syllable.
    Chords(song, 3, 1);
    ConvertedSong converted(song);
    EXPECT_EQ(converted.Melody(), (Melody{{1, 60}, {5, 62}, {9, 64}}));
    EXPECT_EQ(Remark(converted),
              "The melody is the top voice of track 3 (\"Flute\"), whose notes match the words "
              "best.");
}

TEST(MelodyChoice, IsTheBusiestPartWithoutWords) {
    MidiSong song;
    song.Note(1, 0, 60, 0, 4 * kStep).Note(1, 0, 62, 4 * kStep, 4 * kStep);
    Chords(song, 2, 1);
    ConvertedSong converted(song);
    EXPECT_EQ(converted.Melody(), (Melody{{1, 79}, {3, 79}, {5, 79}, {7, 79}, {9, 79}, {11, 79}}));
    EXPECT_EQ(Remark(converted),
              "The melody is the top voice of track 3, the part with the most notes.");
}

TEST(MelodyChoice, IsTheChannelThatMatchesTheWordsInAFileOfOneTrack) {
    // With everything in one track of a format 0 file, the channels are the parts to choose from;
    // channel 3 here is channel 4 in the remark.
    MidiSong song(480, 0);
    Sung(song, 0);
    song.Note(0, 3, 60, 0, 4 * kStep)
        .Note(0, 3, 62, 4 * kStep, 4 * kStep)
        .Note(0, 3, 64, 8 * kStep, 4 * kStep);
    Chords(song, 0, 1);
    ConvertedSong converted(song);
    EXPECT_EQ(converted.Melody(), (Melody{{1, 60}, {5, 62}, {9, 64}}));
    EXPECT_EQ(Remark(converted),
              "The melody is the top voice of channel 4 of track 1, which holds the words.");
}

TEST(MelodyChoice, OfTwoVoicesOnOneStaffIsTheTopOne) {
    MidiSong song;
    // Soprano: half notes 72, 74; alto below it in quarters, one of them while the soprano
    // holds; a rest of the soprano lets the alto's note through.
    song.Note(1, 0, 72, 0, 8 * kStep).Note(1, 0, 74, 8 * kStep, 8 * kStep);
    song.Note(1, 0, 64, 0, 4 * kStep).Note(1, 0, 65, 4 * kStep, 4 * kStep);
    song.Note(1, 0, 67, 8 * kStep, 4 * kStep).Note(1, 0, 65, 12 * kStep, 4 * kStep);
    song.Note(1, 0, 64, 16 * kStep, 4 * kStep);
    ConvertedSong converted(song);
    // The alto's notes on steps 1, 5, 9 and 13 each sound under a soprano note and drop out. The
    // soprano's 74 ends after step 16, so the 64 on step 17 is on top.
    EXPECT_EQ(converted.Melody(), (Melody{{1, 72}, {9, 74}, {17, 64}}));
}

}  // namespace
}  // namespace rollavox
