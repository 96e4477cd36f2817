/*
 * Checks that the example MIDI files made by the build hold the features they are meant to show.
 * Each Example row lists what one file should contain, and a single test reads the file and
 * compares its tracks, words, melody, bars, tempos and note ends with the row. The tracks are
 * found by position: the words are at index 1, the melody at 2 and the drums, where there are any,
 * at 5. A last test looks at the header texts and first syllables of the karaoke file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "midifile/MidiFile.h"

#ifndef ROLLAVOX_ASSETS_DIR
#error "ROLLAVOX_ASSETS_DIR must name the folder the build makes the example songs in"
#endif

namespace rollavox {
namespace {

namespace fs = std::filesystem;

// A file that cannot be read is reported with the reader's message and gives an empty MidiFile, so
// the caller's check of the track count stops the test.
MidiFile ReadExample(const std::string& name) {
    const auto result = ReadMidiFile(fs::path(ROLLAVOX_ASSETS_DIR) / "midi" / name);
    if (const auto* error = std::get_if<MidiReadError>(&result)) {
        ADD_FAILURE() << name << ": " << error->message;
        return {};
    }
    return std::get<MidiFile>(result);
}

// Takes the first name event (meta type 0x03) and gives an empty string for a track without one.
std::string TrackName(const MidiTrack& track) {
    for (const auto& event : track.events) {
        if (event.IsMeta() && event.metaType == 0x03) {
            return event.payload;
        }
    }
    return "";
}

// The pointers lead into the file passed in, so it must outlive the result; do not pass a
// temporary. The order is track by track, not by time across tracks.
std::vector<const MidiEvent*> Metas(const MidiFile& file, int type) {
    std::vector<const MidiEvent*> metas;
    for (const auto& track : file.tracks) {
        for (const auto& event : track.events) {
            if (event.IsMeta() && event.metaType == type) {
                metas.push_back(&event);
            }
        }
    }
    return metas;
}

bool IsNoteOn(const MidiEvent& event) {
    return event.Kind() == 0x90 && event.data2 > 0;
}
// In MIDI a note-on with velocity 0 ends the note, so it counts here and not as a start.
bool IsNoteOff(const MidiEvent& event) {
    return event.Kind() == 0x80 || (event.Kind() == 0x90 && event.data2 == 0);
}

struct Example {
    const char* file;
    int wordsType;                   // 0x01 karaoke text, 0x05 lyric
    std::vector<std::string> names;  // of the tracks, in order
    int syllables;
    int paragraphs;  // syllables starting with a backslash
    int lines;       // syllables starting with a slash
    int pickupBeats;
    int meter;  // beats in a bar after the pickup
    bool drums;
    bool twoVoices;  // a second voice under the melody in the melody's track and channel
};

// GoogleTest finds this by its name and prints the file name in messages instead of the raw bytes
// of the row.
void PrintTo(const Example& example, std::ostream* out) {
    *out << example.file;
}

class ExampleSong : public ::testing::TestWithParam<Example> {};

TEST_P(ExampleSong, HoldsWhatItIsMadeToShow) {
    const Example& example = GetParam();
    const MidiFile file = ReadExample(example.file);
    ASSERT_EQ(file.tracks.size(), example.names.size());
    EXPECT_EQ(file.format, 1);
    std::vector<std::string> names;
    for (const auto& track : file.tracks) {
        names.push_back(TrackName(track));
    }
    EXPECT_EQ(names, example.names);

    // The words, in a track with nothing else, one syllable to each melody note.
    const MidiTrack& words = file.tracks.at(1);
    std::vector<std::string> syllables;
    for (const auto& event : words.events) {
        EXPECT_FALSE(event.IsChannelMessage());
        // Texts that begin with "@" are karaoke headers, not syllables.
        if (event.IsMeta() && event.metaType == example.wordsType && event.payload[0] != '@') {
            syllables.push_back(event.payload);
        }
    }
    const auto startingWith = [&](char mark) {
        return std::count_if(syllables.begin(), syllables.end(),
                             [mark](const std::string& text) { return text[0] == mark; });
    };
    EXPECT_EQ(static_cast<int>(syllables.size()), example.syllables);
    EXPECT_EQ(startingWith('\\'), example.paragraphs);
    EXPECT_EQ(startingWith('/'), example.lines);

    const MidiTrack& lead = file.tracks.at(2);
    std::vector<std::uint64_t> melodyTicks;
    // Keys that start on the same tick, in the order of their events, so front() is the one
    // written first.
    std::map<std::uint64_t, std::vector<int>> chords;
    for (const auto& event : lead.events) {
        if (IsNoteOn(event)) {
            EXPECT_EQ(event.Channel(), 0);
            chords[event.tick].push_back(event.data1);
        }
    }
    const bool twoVoices = std::any_of(chords.begin(), chords.end(),
                                       [](const auto& step) { return step.second.size() == 2; });
    EXPECT_EQ(twoVoices, example.twoVoices);
    for (const auto& [tick, keys] : chords) {
        EXPECT_LE(keys.size(), 2u);
        EXPECT_EQ(keys.front(), *std::max_element(keys.begin(), keys.end()))
            << "the melody is the first and highest note at " << tick;
    }
    // Notes that start together count once, so a second voice adds no syllables.
    EXPECT_EQ(static_cast<int>(chords.size()), example.syllables);

    // The song starts on its upbeat, in a bar of its own, and slows down once.
    const auto signatures = Metas(file, 0x58);
    ASSERT_EQ(signatures.size(), 2u);
    // The first byte of a time signature is the number of beats in a bar. The second signature
    // comes when the pickup is over: one quarter note in for "clementine.kar", three for
    // "saints.mid".
    EXPECT_EQ(signatures[0]->payload[0], example.pickupBeats);
    EXPECT_EQ(signatures[1]->payload[0], example.meter);
    EXPECT_EQ(signatures[1]->tick,
              static_cast<std::uint64_t>(example.pickupBeats * file.ticksPerQuarter));
    EXPECT_EQ(chords.begin()->first, 0u);
    const auto tempos = Metas(file, 0x51);
    ASSERT_EQ(tempos.size(), 2u);
    // The payload is the length of a quarter note in three bytes, highest first, so comparing the
    // strings compares the numbers: 07 A1 20 (500,000 microseconds) sorts before 09 27 C0
    // (600,000).
    EXPECT_GT(tempos[1]->payload, tempos[0]->payload) << "a longer quarter note: slower";
    EXPECT_GT(tempos[1]->tick, 0u);

    // Every note ends, and only the drums play on channel 10.
    std::set<int> drumTracks;
    for (std::size_t i = 0; i < file.tracks.size(); ++i) {
        // Counts starts minus ends for each channel and key of one track. A note left sounding
        // leaves 1, and an end without a start leaves -1.
        std::map<std::pair<int, int>, int> sounding;
        for (const auto& event : file.tracks[i].events) {
            if (IsNoteOn(event)) {
                ++sounding[{event.Channel(), event.data1}];
            } else if (IsNoteOff(event)) {
                --sounding[{event.Channel(), event.data1}];
            }
            // Channels count from 0 here, so 9 is channel 10, the percussion channel of General
            // MIDI.
            if (event.IsChannelMessage() && event.Channel() == 9) {
                drumTracks.insert(static_cast<int>(i));
            }
        }
        for (const auto& [key, count] : sounding) {
            EXPECT_EQ(count, 0) << names[i] << " channel " << key.first << " key " << key.second;
        }
    }
    EXPECT_EQ(drumTracks, example.drums ? std::set<int>{5} : std::set<int>{});
}

const Example kExamples[] = {
    {"clementine.kar",
     0x01,
     {"Clementine", "Words", "Voices", "Bass", "Chords"},
     60,
     2,
     6,
     1,
     3,
     false,
     true},
    {"saints.mid",
     0x05,
     {"When the Saints Go Marching In", "Words", "Melody", "Bass", "Chords", "Drums"},
     33,
     0,
     0,
     3,
     4,
     true,
     false},
};

INSTANTIATE_TEST_SUITE_P(Files, ExampleSong, ::testing::ValuesIn(kExamples), [](const auto& info) {
    // The name of a test may hold only letters, digits and underscores, so it stops before the
    // dot: "clementine.kar" gives "clementine".
    std::string name = info.param.file;
    return name.substr(0, name.find('.'));
});

TEST(KaraokeExample, NamesTheSongAndMarksItsWords) {
    const MidiFile file = ReadExample("clementine.kar");
    std::vector<std::string> headers;
    std::vector<std::string> firstWords;
    for (const auto* text : Metas(file, 0x01)) {
        if (text->payload[0] == '@') {
            headers.push_back(text->payload);
        } else if (firstWords.size() < 4) {
            firstWords.push_back(text->payload);
        }
    }
    EXPECT_EQ(headers,
              (std::vector<std::string>{"@KMIDI KARAOKE FILE", "@V0100", "@LENGL", "@TClementine",
                                        "@TTraditional", "@IArranged for Rollavox"}));
    // The backslash opens a paragraph and a leading space starts a new word, so " cav" and "ern,"
    // are two syllables of one word.
    EXPECT_EQ(firstWords, (std::vector<std::string>{"\\In", " a", " cav", "ern,"}));
}

}  // namespace
}  // namespace rollavox
