/*
 * Logs starts, stops and timed tones through one Record function into a single list, which keeps
 * their order across kinds.
 */
#pragma once

#include <vector>

#include "platform/Clock.h"
#include "sound/ToneOut.h"

namespace rollavox {

// A tone output that keeps every call with the time it was made.
class RecordingToneOut final : public ToneOut {
  public:
    enum class Kind { Start, Stop, Play };
    // Fields a call has no value for hold 0: the duration of a Start, both numbers of a Stop.
    struct Call {
        Kind kind;
        float frequencyHz;
        int durationMs;
        Nanoseconds time;
    };

    // The clock is not owned and must outlive this object; with none, calls are stamped 0.
    explicit RecordingToneOut(const MonotonicClock* clock = nullptr) : clock_(clock) {}

    void StartTone(float frequencyHz) override { Record(Kind::Start, frequencyHz, 0); }
    void StopTone() override { Record(Kind::Stop, 0, 0); }
    void PlayTone(float frequencyHz, int durationMs) override {
        Record(Kind::Play, frequencyHz, durationMs);
    }

    const std::vector<Call>& calls() const { return calls_; }
    void Clear() { calls_.clear(); }

  private:
    void Record(Kind kind, float frequencyHz, int durationMs) {
        calls_.push_back({kind, frequencyHz, durationMs, clock_ ? clock_->Now() : Nanoseconds{0}});
    }

    const MonotonicClock* clock_;
    std::vector<Call> calls_;
};

}  // namespace rollavox
