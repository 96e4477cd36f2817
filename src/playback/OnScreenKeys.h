#pragma once

#include "playback/KeyLights.h"
#include "playback/PlaybackState.h"
#include "sound/MidiOut.h"
#include "sound/ToneOut.h"

namespace rollavox {

// The on-screen piano played with the mouse: a note over MIDI, or a tone on the speaker, held
// until the button comes up. Not transposed; not counted among the song's notes.
class OnScreenKeys {
public:
    OnScreenKeys(MidiOut& midi, ToneOut& tone, const PlaybackState& state, KeyLights& keys)
        : midi_(midi), tone_(tone), state_(state), keys_(keys) {}

    void Press(int keyIndex);
    void Release(int keyIndex);

private:
    MidiOut& midi_;
    ToneOut& tone_;
    const PlaybackState& state_;
    KeyLights& keys_;
};

}  // namespace rollavox
