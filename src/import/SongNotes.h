#pragma once

#include <cstdint>
#include <vector>

#include "import/TempoMap.h"
#include "midifile/MidiFile.h"

namespace rollavox {

// A pitched note of a MIDI file, from its note-on to its note-off.
struct SongNote {
    int track = 0;
    int channel = 0;
    int pitch = 0;  // the MIDI note number, 0..127
    int velocity = 0;
    std::uint64_t startTick = 0;
    std::uint64_t endTick = 0;
    double startMs = 0;
    double endMs = 0;
};

// Every note of every track but the drum channel's, in the order they start (lower first on one
// tick). A note-on of velocity 0 is a note-off. A key struck again while it sounds ends the note
// it had there and holds the new one until the last of its releases; a note never released ends
// with its track.
std::vector<SongNote> CollectNotes(const MidiFile& file, const TempoMap& tempo);

}  // namespace rollavox
