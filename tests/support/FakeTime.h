#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/Clock.h"

namespace rollavox::testing {

using std::chrono::milliseconds;

// A clock that moves only when the test says so, and the one-shot timers that run on it.
class FakeClock final : public MonotonicClock {
  public:
    Nanoseconds Now() const override { return now_; }
    void Set(Nanoseconds now) { now_ = now; }

  private:
    Nanoseconds now_{0};
};

class FakeTimer final : public OneShotTimer {
  public:
    void SetHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
    void ArmAt(Nanoseconds due) override { due_ = due; }
    void Cancel() override { due_.reset(); }

    std::optional<Nanoseconds> due() const { return due_; }
    // Fires once if due at the clock's time.
    bool FireIfDue(const FakeClock& clock) {
        if (!due_ || *due_ > clock.Now()) {
            return false;
        }
        due_.reset();
        handler_();
        return true;
    }

  private:
    std::function<void()> handler_;
    std::optional<Nanoseconds> due_;
};

// Moves the clock forward to each due time of the timers in turn until `until`, firing them;
// `lateness` is how late each timer is served, as a busy event loop would serve it.
inline void AdvanceTo(FakeClock& clock, std::vector<FakeTimer*> timers, Nanoseconds until,
                      Nanoseconds lateness = Nanoseconds{0}) {
    for (;;) {
        FakeTimer* next = nullptr;
        for (FakeTimer* timer : timers) {
            if (timer->due() && (!next || *timer->due() < *next->due())) {
                next = timer;
            }
        }
        if (!next || *next->due() + lateness > until) {
            break;
        }
        clock.Set(std::max(clock.Now(), *next->due() + lateness));
        next->FireIfDue(clock);
    }
    clock.Set(std::max(clock.Now(), until));
}

}  // namespace rollavox::testing
