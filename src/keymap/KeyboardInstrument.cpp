#include "keymap/KeyboardInstrument.h"

namespace rollavox {
int KeyboardInstrument::NotesPerKey() const {
    return voice_.PlaysChords() ? kKeyEntries : 1;
}

// Each entry is read, sounded and lit before the next one is read.
void KeyboardInstrument::KeyDown(int code) {
    if (!IsKeyCode(code) || held_.keyIsDown[code]) {
        return;
    }
    held_.keyIsDown[code] = true;
    const std::string name = KeyCodeName(code);
    // An unnamed key plays no chord; on the speaker it plays the first entry of the unnamed
    // section, where the editor stores the keypad point's notes.
    if (name.empty() && voice_.PlaysChords()) {
        return;
    }
    const int notes = NotesPerKey();
    for (int entry = 1; entry <= notes; ++entry) {
        voice_.Start(keyMap_.ReadKeyEntry(name, entry));
    }
}

void KeyboardInstrument::KeyUp(int code) {
    if (!IsKeyCode(code)) {
        return;
    }
    held_.keyIsDown[code] = false;
    const std::string name = KeyCodeName(code);
    const int notes = NotesPerKey();
    for (int entry = 1; entry <= notes; ++entry) {
        voice_.Stop(keyMap_.ReadKeyEntry(name, entry));
    }
}

void KeyboardInstrument::ReleaseAllHeld() {
    for (int code = 0; code <= kHighestKeyCode; ++code) {
        if (held_.keyIsDown[code]) {
            KeyUp(code);
        }
    }
}

}  // namespace rollavox
