#pragma once

#include <array>

#include "keymap/KeyCodes.h"
#include "keymap/KeyMapFile.h"
#include "playback/NoteVoice.h"

namespace rollavox {

// Which computer keys are held, shared by every window that plays them, so auto-repeat is
// ignored and a key pressed in one window and released in another is still one press.
struct HeldKeys {
    std::array<bool, kHighestKeyCode + 1> keyIsDown{};
};

// The computer keyboard as an instrument: a key sounds the notes its key map entries hold,
// as a chord over MIDI or, on the speaker, its first entry alone; its release silences them.
class KeyboardInstrument {
  public:
    KeyboardInstrument(KeyMapFile& keyMap, HeldKeys& held, NoteVoice& voice)
        : keyMap_(keyMap), held_(held), voice_(voice) {}

    // Codes above 222 have no name and no held flag: they are ignored.
    void KeyDown(int code);
    void KeyUp(int code);
    bool Holds(int code) const { return IsKeyCode(code) && held_.keyIsDown[code]; }
    // The window stopped being active: every held key is released as if let go.
    void ReleaseAllHeld();

  private:
    static bool IsKeyCode(int code) { return code >= 0 && code <= kHighestKeyCode; }
    // A chord of all the entries, or on the one-tone speaker the first entry alone.
    int NotesPerKey() const;

    KeyMapFile& keyMap_;
    HeldKeys& held_;
    NoteVoice& voice_;
};

}  // namespace rollavox
