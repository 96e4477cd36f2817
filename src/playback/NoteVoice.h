#pragma once

#include <functional>

#include "playback/KeyLights.h"
#include "playback/PlaybackState.h"
#include "sound/MidiOut.h"
#include "sound/ToneOut.h"

namespace rollavox {

// Told of each note a keyboard starts or ends, once it sounds or stops: what a song being made
// records. Either may be empty.
struct NoteListener {
    std::function<void(int note)> started;
    std::function<void(int note)> ended;
};

// A note played by hand on one keyboard: sounded on the output the program is set to, a MIDI
// note or the speaker's one held tone, and shown on that keyboard's key. The output is read at
// every call, so a release goes where the program's output is by then. Notes go out as given:
// not transposed, not counted among the song's notes.
class NoteVoice {
  public:
    NoteVoice(MidiOut& midi, ToneOut& tone, const PlaybackState& state, KeyLights& keys)
        : midi_(midi), tone_(tone), state_(state), keys_(&keys) {}
    // For a keyboard that shows its presses itself.
    NoteVoice(MidiOut& midi, ToneOut& tone, const PlaybackState& state)
        : midi_(midi), tone_(tone), state_(state), keys_(nullptr) {}

    // The one listener of this keyboard's notes; an empty one ends the listening.
    void Listen(NoteListener listener) { listener_ = std::move(listener); }

    // MIDI sounds every note of a chord; the speaker sounds one tone at a time.
    bool PlaysChords() const { return !state_.pcSpeakerMode; }

    // Sounds the note, then lights its key. A note the speaker has no tone for starts nothing
    // there, so it leaves another key's tone sounding.
    void Start(int note);
    // Ends the note, then darkens its key. On the speaker this stops whatever tone sounds,
    // whichever key started it. The key map's "no note" (-1) does nothing.
    void Stop(int note);
    // Ends the note on MIDI and the speaker alike, so a change of output while the key was
    // held leaves nothing sounding, then darkens its key.
    void StopOnBothOutputs(int note);

    // The settings window's test keys play testBaseNote + key: note 0 sounds over MIDI, and a
    // note the speaker has no tone for starts silence there. They light nothing.
    void StartTestKey(int key);
    void StopTestKey(int key);

  private:
    void Light(int note);
    void Unlight(int note);
    void Ended(int note);

    MidiOut& midi_;
    ToneOut& tone_;
    const PlaybackState& state_;
    KeyLights* keys_;  // none for a keyboard that shows its presses itself
    NoteListener listener_;
};

}  // namespace rollavox
