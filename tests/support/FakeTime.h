#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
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
        if (handler_) {
            handler_();
        }
        return true;
    }

  private:
    std::function<void()> handler_;
    std::optional<Nanoseconds> due_;
};

// Moves the clock forward to each due time of the timers in turn until `until`, firing them;
// `lateness` is how late each timer is served, as a busy event loop would serve it.
inline void AdvanceTo(FakeClock& clock, const std::vector<FakeTimer*>& timers, Nanoseconds until,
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

// The program's timers made as fake ones, each kept by its name so that a test can fire it.
class FakeTimers final : public TimerFactory {
  public:
    explicit FakeTimers(FakeClock& clock) : clock_(clock) {}

    std::unique_ptr<OneShotTimer> MakeTimer(std::string_view name) override {
        return std::make_unique<Made>(*this, std::string(name));
    }

    // The timer made with this name; null while the program holds none by it.
    FakeTimer* Find(std::string_view name) const {
        const auto found = made_.find(name);
        return found == made_.end() ? nullptr : found->second;
    }
    bool Armed(std::string_view name) const {
        const FakeTimer* timer = Find(name);
        return timer && timer->due();
    }
    // Moves the clock on to the timer's due time and fires it; false when it is not armed.
    bool Fire(std::string_view name) {
        FakeTimer* timer = Find(name);
        if (!timer || !timer->due()) {
            return false;
        }
        clock_.Set(std::max(clock_.Now(), *timer->due()));
        return timer->FireIfDue(clock_);
    }
    // Fires every timer that falls due until `until`, in the order they fall due.
    void RunUntil(Nanoseconds until) {
        std::vector<FakeTimer*> timers;
        for (const auto& entry : made_) {
            timers.push_back(entry.second);
        }
        AdvanceTo(clock_, timers, until);
    }

  private:
    // A timer the program owns; it leaves the list when the program lets go of it.
    class Made final : public OneShotTimer {
      public:
        Made(FakeTimers& owner, std::string name) : owner_(owner), name_(std::move(name)) {
            owner_.made_[name_] = &timer_;
        }
        ~Made() override {
            const auto found = owner_.made_.find(name_);
            if (found != owner_.made_.end() && found->second == &timer_) {
                owner_.made_.erase(found);
            }
        }
        void SetHandler(std::function<void()> handler) override {
            timer_.SetHandler(std::move(handler));
        }
        void ArmAt(Nanoseconds due) override { timer_.ArmAt(due); }
        void Cancel() override { timer_.Cancel(); }

      private:
        FakeTimers& owner_;
        std::string name_;
        FakeTimer timer_;
    };

    FakeClock& clock_;
    std::map<std::string, FakeTimer*, std::less<>> made_;
};

}  // namespace rollavox::testing
