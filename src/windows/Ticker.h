#pragma once

#include <functional>

#include "platform/Clock.h"

namespace rollavox {

// A repeating window timer on the monotonic clock: ticks fall due at start + n x interval, so a
// late tick does not push the later ones back. Ticks missed while the program was busy are
// passed over, not run in a burst.
class Ticker {
  public:
    Ticker(const MonotonicClock& clock, OneShotTimer& timer);

    // Ticks every interval from now on, until stopped; the handler may stop it.
    void Start(Nanoseconds interval, std::function<void()> onTick);
    void Stop();
    bool running() const { return running_; }

  private:
    void Fire();

    const MonotonicClock& clock_;
    OneShotTimer& timer_;
    std::function<void()> onTick_;
    Nanoseconds start_{0};
    Nanoseconds interval_{0};
    long long dueTick_ = 0;
    bool running_ = false;
};

}  // namespace rollavox
