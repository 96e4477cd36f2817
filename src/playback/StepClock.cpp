#include "playback/StepClock.h"

#include <algorithm>
#include <limits>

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
        // Re-anchor at the last tick's time so the next one comes one new interval after it.
        anchor_ += firedSlot_ * Interval();
        firedSlot_ = 0;
        intervalMs_ = held;
        ArmNext();
    } else {
        intervalMs_ = held;
    }
}

void StepClock::Start(StepMode mode) {
    mode_ = mode;
    ++generation_;
    anchor_ = clock_.Now();
    firedSlot_ = 0;
    ArmNext();
}

void StepClock::Stop() {
    if (!mode_) {
        return;
    }
    mode_.reset();
    ++generation_;
    timer_.Cancel();
}

void StepClock::ArmNext() {
    timer_.ArmAt(anchor_ + (firedSlot_ + 1) * Interval());
}

std::int64_t StepClock::SlotsToPassOver(Nanoseconds now) const {
    const Nanoseconds behind = now - (anchor_ + (firedSlot_ + 1) * Interval());
    return behind > kLongestCatchUp ? behind / Interval() : 0;
}

void StepClock::OnTimer() {
    if (!mode_ || inTick_) {
        // A tick that falls due while an earlier one handles window events waits for it: the
        // earlier one arms the timer again when it is done, and a slot already due plays then.
        return;
    }
    const std::int64_t passedOver = SlotsToPassOver(clock_.Now());
    firedSlot_ += passedOver + 1;
    inTick_ = true;
    if (handler_) {
        handler_(*mode_, static_cast<int>(
                             std::min<std::int64_t>(passedOver, std::numeric_limits<int>::max())));
    }
    inTick_ = false;
    // The handler may have stopped the run, or started a new one that is armed already.
    if (mode_) {
        ArmNext();
    }
}

}  // namespace rollavox
