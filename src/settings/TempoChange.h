#pragma once

#include <chrono>
#include <optional>

#include "platform/Clock.h"
#include "playback/PlaybackState.h"
#include "playback/StepClock.h"
#include "playback/StepSequencer.h"

namespace rollavox {

enum class TempoDirection { Faster, Slower };

struct TempoChangeParts {
    PlaybackState& state;
    StepClock& clock;
    StepSequencer& sequencer;
    const MonotonicClock& time;
    // The settings window's one-second Change timer.
    OneShotTimer& changeTimer;
};

// "Faster" and "Slower": the tempo offset moves by 15 ms a step, and a song that plays halts for
// one second and goes on at the new tempo from the step it had reached.
class TempoChange {
  public:
    static constexpr int kStepMs = 15;
    static constexpr std::chrono::milliseconds kResumeDelay{1000};

    explicit TempoChange(TempoChangeParts parts);

    void Faster() { Change(TempoDirection::Faster); }
    void Slower() { Change(TempoDirection::Slower); }
    // PAUSE, RESET, the end of the song and exit forget a resume still waiting.
    void CancelPendingResume();

    // The item carrying the check mark: the direction of the last change, none before it.
    std::optional<TempoDirection> checked() const { return checked_; }
    // The playback timer that the waiting resume will start again.
    std::optional<StepMode> resumeTimer() const { return resumeTimer_; }

  private:
    void Change(TempoDirection direction);
    void RetimePlayback();
    void Resume();

    TempoChangeParts parts_;
    std::optional<TempoDirection> checked_;
    std::optional<StepMode> resumeTimer_;
    bool changePending_ = false;
};

}  // namespace rollavox
