#pragma once

#include "playback/PlaybackState.h"
#include "sound/MidiOut.h"
#include "sound/ToneOut.h"

namespace rollavox {

// The settings window's twelve test keys, playing testBaseNote + key over MIDI or on the
// speaker tone, whichever the output is.
class TestKeys {
  public:
    static constexpr int kCount = 12;
    static constexpr bool IsBlack(int key) {
        return key == 1 || key == 3 || key == 6 || key == 8 || key == 10;
    }

    TestKeys(MidiOut& midi, ToneOut& tone, const PlaybackState& state)
        : midi_(midi), tone_(tone), state_(state) {}

    void Press(int key);
    void Release(int key);

  private:
    MidiOut& midi_;
    ToneOut& tone_;
    const PlaybackState& state_;
};

}  // namespace rollavox
