/*
 * Works out the positions of a trail running rightwards, one a tick, each tick returning the
 * position held before its move.
 */
#include "windows/CursorTrail.h"

#include <cmath>

namespace rollavox {
namespace {
int Nearest(double value) {
    return static_cast<int>(std::nearbyint(value));
}
}  // namespace

CursorTrail::CursorTrail(double factor) : factor_(factor), cursorX_(Nearest(-100 * factor)) {}

CursorTrail::Step CursorTrail::Tick() {
    const Step step{cursorX_, cursorY_, false};
    cursorX_ = Nearest(cursorX_ + 28.8);
    ++motionTicks_;
    if (cursorX_ > 640 * factor_) {
        cursorY_ = Nearest(420 * factor_);
        cursorX_ = Nearest(-100 * factor_);
    }
    // At factor 1 the 26th tick passes 640 and starts the row at 420; the 49th ends the run.
    if (motionTicks_ > 48 * factor_) {
        running_ = false;
        return {step.x, step.y, true};
    }
    return step;
}

}  // namespace rollavox
