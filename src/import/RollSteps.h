#pragma once

#include <map>
#include <vector>

#include "import/RollText.h"
#include "import/SongNotes.h"
#include "import/StepGrid.h"

namespace rollavox {

// The most notes one step starts. Eight is a full chord of the key map and keeps the longest
// roll, 32767 steps of eight notes with their words and velocities, well under the 4 MiB a roll
// may take.
inline constexpr int kMostNotesPerStep = 8;

struct PlacedNotes {
    std::map<int, RollStep> steps;  // numbered notes and melody; no lines yet
    std::map<int, int> volume;
    int length = 0;     // the last step a note sounds on
    int notes = 0;      // notes in the roll
    int moved = 0;      // notes moved by octaves into the roll's range of 1..99
    int shortened = 0;  // notes longer than a code can say
    int left = 0;       // notes left out of crowded steps
};

// Puts the notes on the grid: each at its nearest step, at least one step long, one code per
// pitch and step. A key struck again ends the note it had. A crowded step keeps its melody note,
// its lowest and highest notes and then the loudest. One velocity a step: the melody's, else the
// loudest note's, given in "Volume" where it changes.
PlacedNotes PlaceNotes(const std::vector<SongNote>& notes, const std::vector<bool>& isMelody,
                       const StepGrid& grid);

}  // namespace rollavox
