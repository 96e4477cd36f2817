/*
 * Passes key presses on to the voice and keeps the held notes in a set, which ReleaseAll empties
 * before stopping them.
 */
#include "playback/InputKeyboard.h"

#include <utility>

namespace rollavox {

void InputKeyboard::Play(InputNote note) {
    if (note.started) {
        held_.insert(note.note);
        voice_.Start(note.note);
    } else if (held_.erase(note.note) > 0) {
        voice_.Stop(note.note);
    }
}

void InputKeyboard::ReleaseAll() {
    for (const int note : std::exchange(held_, {})) {
        voice_.Stop(note);
    }
}

}  // namespace rollavox
