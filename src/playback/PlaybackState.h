#pragma once

#include <array>
#include <cstdint>

namespace rollavox {

struct SoundingNote {
    int startStep = 0;
    int lengthSteps = 0;
    bool active = false;
    // Which note start this is, counted over the whole run, so a note-off meant for an earlier
    // sounding of the note never ends a later one.
    std::uint64_t startNumber = 0;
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
