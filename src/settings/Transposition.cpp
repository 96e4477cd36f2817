/*
 * Keeps the bar's proposed value apart from the shift in force, and updates stored bar and view
 * together through SetBar.
 */
#include "settings/Transposition.h"

namespace rollavox {

void Transposition::Shown() {
    view_.ShowOriginalKey("Original Key is " + roll_.SongKeyName());
    SetBar(state_.transpose);
}

void Transposition::Cancel() {
    state_.transpose = 0;
    SetBar(0);
}

void Transposition::ClearBar() {
    SetBar(0);
}

void Transposition::SetBar(int value) {
    bar_ = value;
    view_.ShowBar(value);
}

}  // namespace rollavox
