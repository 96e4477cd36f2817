#pragma once

#include <optional>
#include <string>
#include <vector>

#include "import/SongNotes.h"
#include "import/StepGrid.h"

namespace rollavox {

// What the words say about where the melody is.
struct MelodyHint {
    std::optional<int> wordsTrack;   // the track that holds the words
    std::vector<int> syllableSteps;  // the step each syllable is sung on
};

struct MelodyChoice {
    std::vector<bool> isMelody;  // one flag per note
    std::string remark;          // where the melody came from, for the user
};

// The melody is the top voice of one part (a track's notes on one channel): the part of the words
// track when it has notes, else the part whose onsets best match the syllables, else the part
// with the most notes. The top voice takes, at each onset, the highest note starting there
// unless a higher note of the part is still sounding.
MelodyChoice ChooseMelody(const std::vector<SongNote>& notes, const StepGrid& grid,
                          const MelodyHint& hint, const std::vector<std::string>& trackNames);

}  // namespace rollavox
