#pragma once

#include "playback/NoteVoice.h"

namespace rollavox {

// The settings window's twelve test keys, playing testBaseNote + key over MIDI or on the
// speaker tone, whichever the output is.
class TestKeys {
  public:
    static constexpr int kCount = 12;
    static constexpr bool IsBlack(int key) {
        return key == 1 || key == 3 || key == 6 || key == 8 || key == 10;
    }

    // The test keyboard shows its presses itself, so its voice lights nothing.
    TestKeys(MidiOut& midi, ToneOut& tone, const PlaybackState& state)
        : voice_(midi, tone, state) {}

    void Press(int key) { voice_.StartTestKey(key); }
    void Release(int key) { voice_.StopTestKey(key); }

  private:
    NoteVoice voice_;
};

}  // namespace rollavox
