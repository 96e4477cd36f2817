#include "playback/SongPlayer.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>

namespace rollavox {

SongPlayer::SongPlayer(SongPlayerParts parts, SongPlayerTimers timers)
    : parts_(std::move(parts)),
      resumeTimer_(timers.tempoResume),
      clock_(parts_.time, timers.step),
      sequencer_(
          SequencerParts{parts_.roll, parts_.state, parts_.midi, parts_.tone, clock_, parts_.lyrics,
                         parts_.keys, parts_.os, [this] { PumpEventsUntimed(); }},
          timers.tail) {
    clock_.SetTickHandler([this](StepMode mode, int passedOver) { Tick(mode, passedOver); });
    resumeTimer_.SetHandler([this] { Resume(); });
    ShowSituation(situation_);
}

void SongPlayer::ShowSituation(TransportSituation situation) {
    situation_ = situation;
    parts_.labels.ShowEnabledLabels(EnabledLabels(situation));
}

void SongPlayer::Tick(StepMode mode, int stepsPassedOver) {
    parts_.midi.SetStepTime(clock_.dueTime());
    const StepResult result = sequencer_.Tick(mode, stepsPassedOver);
    parts_.midi.SetStepTime(std::nullopt);
    if (result == StepResult::SongEnded) {
        FinishSong();
    }
}

// A key pressed while a step waits for window events sounds at once, not on the step's grid.
void SongPlayer::PumpEventsUntimed() {
    if (!parts_.pumpEvents) {
        return;
    }
    const std::optional<Nanoseconds> stepTime = parts_.midi.stepTime();
    parts_.midi.SetStepTime(std::nullopt);
    parts_.pumpEvents();
    parts_.midi.SetStepTime(stepTime);
}

// PLAY and MELODY stay disabled, so the song starts again only from OPEN. The last step's keys
// stay lit, and its notes ring on as the sequencer lets them.
void SongPlayer::FinishSong() {
    StopRun();
    ShowSituation(TransportSituation::Idle);
    parts_.state.currentStep = 0;
    parts_.lyrics.ShowIdleText();
    if (onSongEnd_) {
        onSongEnd_();
    }
}

void SongPlayer::ApplySongTempo() {
    clock_.SetIntervalMs(parts_.roll.SongTempo() + parts_.state.tempoOffset);
}

int SongPlayer::StepNearest(Nanoseconds at) const {
    const std::chrono::milliseconds interval(std::max(clock_.intervalMs(), 1));
    // dueTime() is when the step reached last sounded, or the start before step 1.
    const long long step = parts_.state.currentStep + UnitsNearest(at - clock_.dueTime(), interval);
    return static_cast<int>(std::clamp<long long>(step, 0, std::numeric_limits<int>::max()));
}

void SongPlayer::Start(StepMode mode) {
    // Before the clock starts, so that a sound still opening does not eat into step 1.
    if (!parts_.state.pcSpeakerMode) {
        parts_.midi.ExpectNotes();
    }
    clock_.Start(mode);
}

void SongPlayer::StopRun() {
    clock_.Stop();
    CancelPendingResume();
}

void SongPlayer::StopToneOnSpeakerFamily() {
    if (parts_.os.WindowsPlatform() == OsVersion::kSpeakerFamily) {
        parts_.tone.StopTone();
    }
}

void SongPlayer::PlayClicked() {
    Start(StepMode::Accompaniment);
    ShowSituation(TransportSituation::Playing);
    if (parts_.roll.WordsLine(0).empty()) {
        parts_.lyrics.HighlightWordsLine(1);
    }
}

void SongPlayer::MelodyClicked() {
    if (parts_.state.currentStep < 2) {
        parts_.state.currentStep = parts_.roll.SongIntroStep();
        parts_.lyrics.HighlightWordsLine(1);
    }
    ShowSituation(TransportSituation::Playing);
    Start(StepMode::Melody);
}

void SongPlayer::PauseClicked() {
    StopToneOnSpeakerFamily();
    parts_.midi.AllNotesOff();
    StopRun();
    ShowSituation(TransportSituation::Paused);
    parts_.keys.UnlightAllKeys();
}

void SongPlayer::ResetClicked() {
    StopRun();
    ShowSituation(TransportSituation::Idle);
    parts_.lyrics.ShowIdleText();
    parts_.state.currentStep = 0;
    parts_.state.transpose = 0;
    parts_.transposition.ClearTransposition();
    parts_.state.lastNoteStep = 0;
    parts_.keys.UnlightAllKeys();
    parts_.midi.AllNotesOff();
    StopToneOnSpeakerFamily();
}

void SongPlayer::ChoosingRoll() {
    ShowSituation(TransportSituation::Choosing);
}

void SongPlayer::RollOpened() {
    ApplySongTempo();
    ShowSituation(TransportSituation::Opened);
}

void SongPlayer::OpenCancelled() {
    ShowSituation(TransportSituation::Idle);
}

void SongPlayer::TempoOffsetChanged() {
    if (const std::optional<StepMode> running = clock_.runningMode()) {
        resumeMode_ = running;
        clock_.Stop();
        ApplySongTempo();
    }
    if (!resumePending_) {
        resumePending_ = true;
        resumeTimer_.ArmAt(parts_.time.Now() + kTempoResumeDelay);
    }
}

void SongPlayer::Resume() {
    resumePending_ = false;
    if (const auto mode = std::exchange(resumeMode_, std::nullopt)) {
        Start(*mode);
    }
}

void SongPlayer::CancelPendingResume() {
    resumeTimer_.Cancel();
    resumePending_ = false;
    resumeMode_.reset();
}

void SongPlayer::OutputSwitched() {
    // Started anew, so a step in the middle of its window events ends at once.
    if (const std::optional<StepMode> running = clock_.runningMode()) {
        clock_.Stop();
        clock_.Start(*running);
    }
}

void SongPlayer::Halt() {
    StopRun();
    sequencer_.CancelTail();
}

}  // namespace rollavox
