/*
 * Makes a repeating timer out of a one-shot one: each Fire arms the next tick, counted from the
 * fixed start, before calling the handler.
 */
#include "windows/Ticker.h"

#include <algorithm>

namespace rollavox {

Ticker::Ticker(const MonotonicClock& clock, OneShotTimer& timer) : clock_(clock), timer_(timer) {
    timer_.SetHandler([this] { Fire(); });
}

void Ticker::Start(Nanoseconds interval, std::function<void()> onTick) {
    onTick_ = std::move(onTick);
    // At least 1 ns, because Fire divides by it.
    interval_ = std::max(interval, Nanoseconds{1});
    start_ = clock_.Now();
    dueTick_ = 1;
    running_ = true;
    timer_.ArmAt(start_ + interval_);
}

void Ticker::Stop() {
    running_ = false;
    timer_.Cancel();
}

void Ticker::Fire() {
    if (!running_) {
        return;
    }
    // Armed before the handler runs, so that the handler can stop it for good.
    const long long elapsedTicks = (clock_.Now() - start_) / interval_;
    // At 10 ms intervals, tick 1 handled at 35 ms gives max(2, 4), so the next is due at 40 ms.
    dueTick_ = std::max(dueTick_ + 1, elapsedTicks + 1);
    timer_.ArmAt(start_ + dueTick_ * interval_);
    onTick_();
}

}  // namespace rollavox
