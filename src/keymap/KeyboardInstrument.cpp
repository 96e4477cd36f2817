#include "keymap/KeyboardInstrument.h"

#include "sound/KeyTables.h"

namespace rollavox {
namespace {
constexpr int kNone = -1;

bool IsKeyCode(int code) {
    return code >= 0 && code <= kHighestKeyCode;
}
}  // namespace

void KeyboardInstrument::KeyDown(int code) {
    if (!IsKeyCode(code) || held_.keyIsDown[code]) {
        return;
    }
    held_.keyIsDown[code] = true;
    const std::string name = KeyCodeName(code);
    if (state_.pcSpeakerMode) {
        PlayKeyTone(name);
    } else {
        PlayKeyChord(name);
    }
}

void KeyboardInstrument::KeyUp(int code) {
    if (!IsKeyCode(code)) {
        return;
    }
    held_.keyIsDown[code] = false;
    const std::string name = KeyCodeName(code);
    if (state_.pcSpeakerMode) {
        StopKeyTone(name);
    } else {
        ReleaseKeyChord(name);
    }
}

void KeyboardInstrument::ReleaseAllHeld() {
    for (int code = 0; code <= kHighestKeyCode; ++code) {
        if (held_.keyIsDown[code]) {
            KeyUp(code);
        }
    }
}

void KeyboardInstrument::PlayKeyChord(const std::string& name) {
    if (name.empty()) {
        return;
    }
    for (int entry = 1; entry <= kKeyEntries; ++entry) {
        const int note = keyMap_.ReadKeyEntry(name, entry);
        if (note != kNone) {
            midi_.NoteOn(note);
            keys_.LightKey(note);
        }
    }
}

void KeyboardInstrument::ReleaseKeyChord(const std::string& name) {
    for (int entry = 1; entry <= kKeyEntries; ++entry) {
        const int note = keyMap_.ReadKeyEntry(name, entry);
        if (note != kNone) {
            midi_.NoteOff(note);
            keys_.UnlightKey(note);
        }
    }
}

void KeyboardInstrument::PlayKeyTone(const std::string& name) {
    const int note = keyMap_.ReadKeyEntry(name, 1);
    if (note == kNone || NoteToFrequency(note) == -1) {
        return;
    }
    tone_.StartTone(static_cast<float>(NoteToFrequency(note)));
    keys_.LightKey(note);
}

void KeyboardInstrument::StopKeyTone(const std::string& name) {
    const int note = keyMap_.ReadKeyEntry(name, 1);
    if (note != kNone) {
        tone_.StopTone();
        keys_.UnlightKey(note);
    }
}

}  // namespace rollavox
