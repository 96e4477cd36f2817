#include "settings/TempoChange.h"

#include <utility>

namespace rollavox {
namespace {

// The timer of the same kind of playback for the output now chosen: the speaker may have been
// switched on or off while the song waited.
StepMode ForOutput(StepMode mode, bool speaker) {
    switch (mode) {
        case StepMode::Rythm:
        case StepMode::SpkRythm:
            return speaker ? StepMode::SpkRythm : StepMode::Rythm;
        case StepMode::Melody:
        case StepMode::PCSpk:
            break;
    }
    return speaker ? StepMode::PCSpk : StepMode::Melody;
}

}  // namespace

TempoChange::TempoChange(TempoChangeParts parts) : parts_(parts) {
    parts_.changeTimer.SetHandler([this] { Resume(); });
}

void TempoChange::Change(TempoDirection direction) {
    checked_ = direction;
    parts_.state.tempoOffset += direction == TempoDirection::Faster ? -kStepMs : kStepMs;
    RetimePlayback();
    // Further changes within the second keep the first one's countdown.
    if (!changePending_) {
        changePending_ = true;
        parts_.changeTimer.ArmAt(parts_.time.Now() + kResumeDelay);
    }
}

void TempoChange::RetimePlayback() {
    // At most one playback timer runs. A second change within the second finds none: the
    // song waits for the first change's resume, at the first change's tempo.
    const std::optional<StepMode> running = parts_.clock.runningMode();
    if (!running) {
        return;
    }
    resumeTimer_ = running;
    parts_.clock.Stop();
    parts_.sequencer.ApplySongTempo();
}

void TempoChange::Resume() {
    changePending_ = false;
    if (const auto mode = std::exchange(resumeTimer_, std::nullopt)) {
        parts_.clock.Start(ForOutput(*mode, parts_.state.pcSpeakerMode));
    }
}

void TempoChange::CancelPendingResume() {
    parts_.changeTimer.Cancel();
    changePending_ = false;
    resumeTimer_.reset();
}

}  // namespace rollavox
