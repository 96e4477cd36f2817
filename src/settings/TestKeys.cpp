#include "settings/TestKeys.h"

#include "sound/KeyTables.h"

namespace rollavox {

void TestKeys::Press(int key) {
    if (state_.pcSpeakerMode) {
        // A note the speaker cannot play gives -1, which the tone output takes as silence.
        tone_.StartTone(static_cast<float>(NoteToFrequency(midi_.testBaseNote() + key)));
    } else {
        midi_.TestNoteOn(key);
    }
}

void TestKeys::Release(int key) {
    if (state_.pcSpeakerMode) {
        tone_.StopTone();
    } else {
        midi_.TestNoteOff(key);
    }
}

}  // namespace rollavox
