#pragma once

#include <array>

namespace rollavox {

struct SoundingNote {
    int startStep = 0;
    int lengthSteps = 0;
    bool active = false;
};

// The playback position and the user's shifts, shared by the players, the transport and the
// settings. Step numbers are plain ints, so a long roll never wraps.
struct PlaybackState {
    int currentStep = 0;
    int lastNoteStep = 0;
    std::array<SoundingNote, 100> soundingNotes{};
    int transpose = 0;           // -6..6 half steps
    int tempoOffset = 0;         // ms added to every step
    bool pcSpeakerMode = false;  // output goes to the speaker tone instead of MIDI
};

}  // namespace rollavox
