#include "playback/NoteVoice.h"

#include "sound/KeyTables.h"

namespace rollavox {
namespace {
constexpr int kNoNote = -1;
constexpr int kNoFrequency = -1;

// The key map's empty entries and codes out of MIDI's range sound nothing, so no one hears of
// them.
bool Sounds(int note) {
    return note >= 1 && note <= 127;
}
}  // namespace

void NoteVoice::Start(int note) {
    if (state_.pcSpeakerMode) {
        const int frequency = NoteToFrequency(note);
        if (frequency == kNoFrequency) {
            return;
        }
        tone_.StartTone(static_cast<float>(frequency));
    } else {
        midi_.NoteOn(note);
    }
    Light(note);
    if (listener_.started && Sounds(note)) {
        listener_.started(note);
    }
}

void NoteVoice::Stop(int note) {
    if (note == kNoNote) {
        return;
    }
    if (state_.pcSpeakerMode) {
        tone_.StopTone();
    } else {
        midi_.NoteOff(note);
    }
    Unlight(note);
    Ended(note);
}

void NoteVoice::StopOnBothOutputs(int note) {
    midi_.NoteOff(note);
    tone_.StopTone();
    Unlight(note);
    Ended(note);
}

void NoteVoice::StartTestKey(int key) {
    if (state_.pcSpeakerMode) {
        // -1, the frequency of a note the speaker cannot play, is silence to the tone output.
        tone_.StartTone(static_cast<float>(NoteToFrequency(midi_.testBaseNote() + key)));
    } else {
        midi_.TestNoteOn(key);
    }
}

void NoteVoice::StopTestKey(int key) {
    if (state_.pcSpeakerMode) {
        tone_.StopTone();
    } else {
        midi_.TestNoteOff(key);
    }
}

void NoteVoice::Light(int note) {
    if (keys_ != nullptr) {
        keys_->LightKey(note);
    }
}

void NoteVoice::Ended(int note) {
    if (listener_.ended && Sounds(note)) {
        listener_.ended(note);
    }
}

void NoteVoice::Unlight(int note) {
    if (keys_ != nullptr) {
        keys_->UnlightKey(note);
    }
}

}  // namespace rollavox
