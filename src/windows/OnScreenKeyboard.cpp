/*
 * Creates one key widget per key index, passes their presses and releases on as its own signals,
 * and lights them by note. Place positions them from a computed geometry and can be repeated for a
 * new one.
 */
#include "windows/OnScreenKeyboard.h"

#include "sound/KeyTables.h"
#include "windows/PianoKey.h"

namespace rollavox {

OnScreenKeyboard::OnScreenKeyboard(QWidget& window) : QObject(&window) {
    for (int i = 0; i < kKeyCount; ++i) {
        keys_[i] = new PianoKey(i, &window);
        connect(keys_[i], &PianoKey::pressed, this, &OnScreenKeyboard::keyPressed);
        connect(keys_[i], &PianoKey::released, this, &OnScreenKeyboard::keyReleased);
    }
}

void OnScreenKeyboard::Place(const KeyboardGeometry& geometry) {
    for (PianoKey* key : keys_) {
        key->Place(KeyRect(geometry, key->keyIndex()), geometry.litBlackKeyShortening);
        if (key->isBlack()) {
            // Black keys overlap the upper part of the white ones, so they must be on top to be
            // seen and clicked.
            key->raise();
        }
    }
}

void OnScreenKeyboard::LightKey(int note) {
    SetNoteLit(note, true);
}

void OnScreenKeyboard::UnlightKey(int note) {
    SetNoteLit(note, false);
}

void OnScreenKeyboard::UnlightAllKeys() {
    for (PianoKey* key : keys_) {
        key->SetLit(false);
    }
}

void OnScreenKeyboard::SetNoteLit(int note, bool lit) {
    const int index = NoteToKeyIndex(note);
    // A negative index means the note has no key here, and it is ignored.
    if (index >= 0) {
        keys_[index]->SetLit(lit);
    }
}

}  // namespace rollavox
