#pragma once

#include <cstdint>
#include <functional>
#include <optional>

#include "platform/Clock.h"

namespace rollavox {

// What a song's steps play: every numbered note, or the melody alone. Whether they sound over
// MIDI or on the speaker is the output's choice, read as each step plays.
enum class StepMode { Accompaniment, Melody };

// One step timer with a mode. Ticks fall due at anchor + n x interval on a monotonic clock, so a
// long song never drifts: a late tick plays at once and the next one keeps its own time. A
// program held up for longer than kLongestCatchUp (a sleep, a debugger) does not rush through
// the steps it missed: its tick tells how many whole steps it passed over, and the song moves on
// by them without sounding them. Starting, stopping and changing the interval re-anchor it.
class StepClock {
  public:
    static constexpr int kMinIntervalMs = 1;
    static constexpr int kMaxIntervalMs = 65535;
    static constexpr Nanoseconds kLongestCatchUp = std::chrono::milliseconds(500);

    StepClock(const MonotonicClock& clock, OneShotTimer& timer);

    // The handler plays one step, after moving on silently by the steps passed over.
    using TickHandler = std::function<void(StepMode mode, int stepsPassedOver)>;
    void SetTickHandler(TickHandler handler) { handler_ = std::move(handler); }

    // Held to 1..65535 ms, the range a window timer can run at.
    void SetIntervalMs(long long intervalMs);
    int intervalMs() const { return intervalMs_; }
    Nanoseconds Now() const { return clock_.Now(); }

    void Start(StepMode mode);
    void Stop();
    std::optional<StepMode> runningMode() const { return mode_; }

    // Changes at every start and stop, so a tick can tell that its own run was stopped while
    // it handled window events.
    std::uint64_t generation() const { return generation_; }
    bool IsCurrentRun(std::uint64_t generation) const {
        return mode_.has_value() && generation == generation_;
    }
    // The time the tick being handled fell due: anchor + n x interval, however late it runs.
    Nanoseconds dueTime() const { return anchor_ + firedSlot_ * Interval(); }

  private:
    void OnTimer();
    // The slots from the next one up to the one due now that are passed over unplayed.
    std::int64_t SlotsToPassOver(Nanoseconds now) const;
    void ArmNext();
    Nanoseconds Interval() const { return std::chrono::milliseconds(intervalMs_); }

    const MonotonicClock& clock_;
    OneShotTimer& timer_;
    TickHandler handler_;
    int intervalMs_ = 500;
    std::optional<StepMode> mode_;
    std::uint64_t generation_ = 0;
    Nanoseconds anchor_{0};
    std::int64_t firedSlot_ = 0;
    bool inTick_ = false;
};

}  // namespace rollavox
