#pragma once

#include <chrono>
#include <functional>
#include <optional>

#include "platform/Clock.h"
#include "platform/OsVersion.h"
#include "playback/KeyLights.h"
#include "playback/LyricsView.h"
#include "playback/PlaybackState.h"
#include "playback/SongRoll.h"
#include "playback/StepClock.h"
#include "playback/StepSequencer.h"
#include "playback/TransportSituation.h"
#include "sound/MidiOut.h"
#include "sound/ToneOut.h"

namespace rollavox {

// Everything a song's run reads and drives, owned elsewhere.
struct SongPlayerParts {
    SongRoll& roll;
    PlaybackState& state;
    MidiOut& midi;
    ToneOut& tone;
    const MonotonicClock& time;
    LyricsView& lyrics;
    KeyLights& keys;
    TransportLabelsView& labels;
    TranspositionBar& transposition;
    const OsVersion& os;
    EventPump pumpEvents;
};

// The player's timers: the steps, the note-offs of the notes still sounding after the end of a
// song, and the resume after a tempo change.
struct SongPlayerTimers {
    OneShotTimer& step;
    OneShotTimer& tail;
    OneShotTimer& tempoResume;
};

// A song's run: PLAY, MELODY, PAUSE and RESET of the main window, one step per tick of one step
// clock in accompaniment or melody, the end of the song, and the one-second halt of a tempo
// change. Each step sounds on the output chosen when it plays. The transport labels show where
// the run stands, recomputed at every change.
class SongPlayer {
  public:
    static constexpr std::chrono::milliseconds kTempoResumeDelay{1000};

    SongPlayer(SongPlayerParts parts, SongPlayerTimers timers);

    void PlayClicked();
    void MelodyClicked();
    void PauseClicked();
    void ResetClicked();

    // OPEN: the file dialog shows; then a roll was opened, at its own tempo, or none was.
    void ChoosingRoll();
    void RollOpened();
    void OpenCancelled();

    // Steps on from the one after currentStep in this mode, the labels left as they are: what
    // PLAY and MELODY start and what a tempo change resumes.
    void Start(StepMode mode);
    // The tempo offset has changed: a song that plays halts for a second and goes on at the new
    // tempo from the step it has reached. Further changes within that second keep the first
    // one's countdown and find nothing playing, so the song goes on at the first one's tempo.
    void TempoOffsetChanged();
    // The output has moved between MIDI and the speaker: a song that plays goes on on the new
    // output from the step it has reached, its next step one whole interval away.
    void OutputSwitched();
    // The program ends: no step, resume or note-off after the end of a song follows.
    void Halt();
    // Told when a run comes to the song's end by itself.
    void SetSongEndHandler(std::function<void()> handler) { onSongEnd_ = std::move(handler); }

    TransportSituation situation() const { return situation_; }
    std::optional<StepMode> runningMode() const { return clock_.runningMode(); }
    // What a tempo change's resume will start again.
    std::optional<StepMode> resumeMode() const { return resumeMode_; }
    int intervalMs() const { return clock_.intervalMs(); }
    // The step of the run nearest a moment as it sounds, each step at its ideal time and at the
    // interval it plays at; exactly half way goes to the later step.
    int StepNearest(Nanoseconds at) const;

  private:
    void Tick(StepMode mode, int stepsPassedOver);
    void PumpEventsUntimed();
    void FinishSong();
    // The step interval: the roll's "Tempo" plus the tempo offset, read anew.
    void ApplySongTempo();
    // The steps stop and a resume still waiting is forgotten.
    void StopRun();
    void CancelPendingResume();
    void Resume();
    void ShowSituation(TransportSituation situation);
    void StopToneOnSpeakerFamily();

    SongPlayerParts parts_;
    OneShotTimer& resumeTimer_;
    StepClock clock_;
    StepSequencer sequencer_;
    TransportSituation situation_ = TransportSituation::Idle;
    std::optional<StepMode> resumeMode_;
    bool resumePending_ = false;
    std::function<void()> onSongEnd_;
};

}  // namespace rollavox
