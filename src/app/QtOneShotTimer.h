#pragma once

#include <QObject>
#include <QTimer>

#include "platform/Clock.h"

namespace rollavox {

// A single-shot precise window timer that fires at a time of the steady clock. Qt's timers
// count whole milliseconds, so it is armed for the last whole millisecond before the due time
// and waits out the rest itself, which keeps step onsets well inside a millisecond.
class QtOneShotTimer final : public QObject, public OneShotTimer {
  public:
    explicit QtOneShotTimer(const MonotonicClock& clock, QObject* parent = nullptr);

    void SetHandler(std::function<void()> handler) override { handler_ = std::move(handler); }
    void ArmAt(Nanoseconds due) override;
    void Cancel() override { timer_.stop(); }

  private:
    void Fire();

    const MonotonicClock& clock_;
    QTimer timer_;
    Nanoseconds due_{0};
    std::function<void()> handler_;
};

// The real program's timers: precise window timers on its clock.
class QtTimerFactory final : public TimerFactory {
  public:
    explicit QtTimerFactory(const MonotonicClock& clock) : clock_(clock) {}
    std::unique_ptr<OneShotTimer> MakeTimer(std::string_view /*name*/) override {
        return std::make_unique<QtOneShotTimer>(clock_);
    }

  private:
    const MonotonicClock& clock_;
};

}  // namespace rollavox
