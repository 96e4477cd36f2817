#include "playback/OnScreenKeys.h"

#include "sound/KeyTables.h"

namespace rollavox {

void OnScreenKeys::Press(int keyIndex) {
    const int note = KeyIndexToNote(keyIndex);
    if (state_.pcSpeakerMode) {
        tone_.StartTone(static_cast<float>(NoteToFrequency(note)));
    } else {
        midi_.NoteOn(note);
    }
    keys_.LightKey(note);
}

void OnScreenKeys::Release(int keyIndex) {
    const int note = KeyIndexToNote(keyIndex);
    if (state_.pcSpeakerMode) {
        tone_.StopTone();
    } else {
        midi_.NoteOff(note);
    }
    keys_.UnlightKey(note);
}

}  // namespace rollavox
