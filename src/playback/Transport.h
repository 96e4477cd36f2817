#pragma once

#include <functional>
#include <string>

#include "platform/OsVersion.h"
#include "playback/KeyLights.h"
#include "playback/LyricsView.h"
#include "playback/PlaybackState.h"
#include "playback/SongRoll.h"
#include "playback/StepClock.h"
#include "playback/TransportSituation.h"
#include "sound/MidiOut.h"
#include "sound/ToneOut.h"

namespace rollavox {

struct TransportParts {
    SongRoll& roll;
    PlaybackState& state;
    MidiOut& midi;
    ToneOut& tone;
    StepClock& clock;
    LyricsView& lyrics;
    KeyLights& keys;
    TransportLabelsView& labels;
    const OsVersion& os;
    // The transposition window's bar back to 0 with the shift.
    std::function<void()> clearTransposition;
    // A tempo change waiting to resume playback is forgotten.
    std::function<void()> cancelPendingResume;
};

// PLAY, MELODY, PAUSE and RESET of the main window, and the end of a song.
class Transport {
  public:
    explicit Transport(TransportParts parts);

    void PlayClicked();
    void MelodyClicked();
    void PauseClicked();
    void ResetClicked();
    // The sequencer played the last step.
    void SongFinished();

    TransportSituation situation() const { return situation_; }
    // Opening a roll moves the transport too.
    void ShowSituation(TransportSituation situation);

  private:
    void StopAllTimers();
    void StopToneOnSpeakerFamily();

    TransportParts parts_;
    TransportSituation situation_ = TransportSituation::Idle;
};

}  // namespace rollavox
