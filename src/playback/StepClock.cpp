#include "playback/StepClock.h"

#include <algorithm>

namespace rollavox {

StepClock::StepClock(const MonotonicClock& clock, OneShotTimer& timer)
    : clock_(clock), timer_(timer) {
    timer_.SetHandler([this] { OnTimer(); });
}

void StepClock::SetIntervalMs(long long intervalMs) {
    const int held =
        static_cast<int>(std::clamp<long long>(intervalMs, kMinIntervalMs, kMaxIntervalMs));
    if (held == intervalMs_) {
        return;
    }
    if (mode_) {
        // Re-anchor at the last tick so the next one comes one new interval after it.
        anchor_ += firedSlot_ * Interval();
        armedSlot_ = firedSlot_ = 0;
        intervalMs_ = held;
        ArmNextAfter(clock_.Now());
    } else {
        intervalMs_ = held;
    }
}

void StepClock::Start(StepMode mode) {
    mode_ = mode;
    ++generation_;
    anchor_ = clock_.Now();
    armedSlot_ = firedSlot_ = 0;
    ArmNextAfter(anchor_);
}

void StepClock::Stop() {
    if (!mode_) {
        return;
    }
    mode_.reset();
    ++generation_;
    timer_.Cancel();
}

void StepClock::ArmNextAfter(Nanoseconds now) {
    std::int64_t next = firedSlot_ + 1;
    const Nanoseconds interval = Interval();
    const Nanoseconds lateness = now - (anchor_ + next * interval);
    if (lateness > interval / 2) {
        next += (lateness - interval / 2 + interval - Nanoseconds(1)) / interval;
    }
    armedSlot_ = next;
    timer_.ArmAt(anchor_ + next * interval);
}

void StepClock::OnTimer() {
    if (!mode_) {
        return;
    }
    firedSlot_ = armedSlot_;
    if (inTick_) {
        // An earlier tick is still handling window events: this one gives up its slot.
        ArmNextAfter(clock_.Now());
        return;
    }
    const std::uint64_t run = generation_;
    inTick_ = true;
    if (handler_) {
        handler_(*mode_);
    }
    inTick_ = false;
    if (IsCurrentRun(run)) {
        ArmNextAfter(clock_.Now());
    }
}

}  // namespace rollavox
