#include "app/QtOneShotTimer.h"

#include <chrono>
#include <thread>

namespace rollavox {
namespace {
// Waiting out less than this is cheaper than another trip through the event loop.
constexpr Nanoseconds kSpinLimit = std::chrono::milliseconds(2);
}  // namespace

QtOneShotTimer::QtOneShotTimer(const MonotonicClock& clock, QObject* parent)
    : QObject(parent), clock_(clock) {
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &QtOneShotTimer::Fire);
}

void QtOneShotTimer::ArmAt(Nanoseconds due) {
    due_ = due;
    const auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(due - clock_.Now());
    timer_.start(std::max<std::chrono::milliseconds>(wait, std::chrono::milliseconds(0)));
}

void QtOneShotTimer::Fire() {
    const Nanoseconds early = due_ - clock_.Now();
    if (early > kSpinLimit) {
        ArmAt(due_);  // the event loop woke us too soon
        return;
    }
    while (clock_.Now() < due_) {
        std::this_thread::yield();
    }
    if (handler_) {
        handler_();
    }
}

}  // namespace rollavox
