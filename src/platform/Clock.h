#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string_view>

namespace rollavox {

using Nanoseconds = std::chrono::nanoseconds;

// The whole number of units nearest a span, which may be negative; exactly half way goes up, so
// a moment between two steps goes to the later one.
constexpr long long UnitsNearest(Nanoseconds span, Nanoseconds unit) {
    const long long shifted = 2 * span.count() + unit.count();
    const long long twice = 2 * unit.count();
    return shifted >= 0 ? shifted / twice : -((-shifted + twice - 1) / twice);
}

// A clock that never goes backwards; tests drive their own.
class MonotonicClock {
  public:
    virtual ~MonotonicClock() = default;
    virtual Nanoseconds Now() const = 0;
};

class SteadyClock final : public MonotonicClock {
  public:
    Nanoseconds Now() const override {
        return std::chrono::duration_cast<Nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
};

// A single-shot timer that fires its handler once at (or as soon as possible after) a time of
// the monotonic clock. Arming again replaces the previous time.
class OneShotTimer {
  public:
    virtual ~OneShotTimer() = default;
    virtual void SetHandler(std::function<void()> handler) = 0;
    virtual void ArmAt(Nanoseconds due) = 0;
    virtual void Cancel() = 0;
};

// Makes the program's timers. Each is named for what it times, so that a test can fire the one it
// means.
class TimerFactory {
  public:
    virtual ~TimerFactory() = default;
    virtual std::unique_ptr<OneShotTimer> MakeTimer(std::string_view name) = 0;
};

// Handles the window events that are waiting, so the program answers during long loops.
using EventPump = std::function<void()>;

}  // namespace rollavox
