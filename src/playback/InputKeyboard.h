#pragma once

#include <set>

#include "playback/NoteVoice.h"
#include "sound/MidiInput.h"

namespace rollavox {

// A MIDI keyboard on an input port, played like the computer keys: each key sounds and lights
// through its voice until it is let go.
class InputKeyboard {
  public:
    explicit InputKeyboard(NoteVoice& voice) : voice_(voice) {}

    // A key pressed again while held strikes its note again; a release of a key not held (one
    // pressed before the port opened) is nothing, so it cannot end the note another keyboard
    // holds.
    void Play(InputNote note);
    // The port closed or changed: what it held would otherwise sound on without end.
    void ReleaseAll();

  private:
    NoteVoice& voice_;
    std::set<int> held_;
};

}  // namespace rollavox
