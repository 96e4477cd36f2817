#pragma once

#include <array>

#include "keymap/KeyCodes.h"
#include "keymap/KeyMapFile.h"
#include "playback/KeyLights.h"
#include "playback/PlaybackState.h"
#include "sound/MidiOut.h"
#include "sound/ToneOut.h"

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
    KeyboardInstrument(KeyMapFile& keyMap, HeldKeys& held, MidiOut& midi, ToneOut& tone,
                       const PlaybackState& state, KeyLights& keys)
        : keyMap_(keyMap), held_(held), midi_(midi), tone_(tone), state_(state), keys_(keys) {}

    // Codes above 222 have no name and no held flag: they are ignored.
    void KeyDown(int code);
    void KeyUp(int code);
    // The window stopped being active: every held key is released as if let go.
    void ReleaseAllHeld();

    void PlayKeyChord(const std::string& name);
    void ReleaseKeyChord(const std::string& name);
    void PlayKeyTone(const std::string& name);
    void StopKeyTone(const std::string& name);

  private:
    KeyMapFile& keyMap_;
    HeldKeys& held_;
    MidiOut& midi_;
    ToneOut& tone_;
    const PlaybackState& state_;
    KeyLights& keys_;
};

}  // namespace rollavox
