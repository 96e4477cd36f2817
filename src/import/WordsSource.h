#pragma once

#include <optional>
#include <vector>

#include "import/SongWords.h"
#include "midifile/MidiFile.h"

namespace rollavox {

// Where a file keeps its words.
struct WordsSource {
    std::optional<int> track;        // the track of the (first) verse
    std::vector<WordsEvent> events;  // its lyric and text events, of every verse sung
    int versesLeftOut = 0;
};

// The words: the lyric events of the track that has most of them, and of the other lyric tracks
// when each follows the one before in time (the music repeats for each verse); stacked verses
// under one tune keep the first. Without lyric events, a karaoke file's text events: of the
// track with the most, when a text starts with "@" or a track is called "Words".
WordsSource FindWords(const MidiFile& file);

}  // namespace rollavox
