#include "songmaker/SongShape.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace rollavox {

SongShape SongShape::Of(int beatsPerMinute, int bars) {
    return {std::clamp(beatsPerMinute, kSlowestTempo, kFastestTempo),
            std::clamp(bars, kFewestBars, kMostBars)};
}

int SongShape::StepMs() const {
    constexpr double kMsPerMinute = 60000;
    return static_cast<int>(std::lround(kMsPerMinute / beatsPerMinute / kStepsPerBeat));
}

Nanoseconds SongShape::Step() const {
    return std::chrono::milliseconds(StepMs());
}

int SongShape::StepNearest(Nanoseconds at, Nanoseconds stepOne) const {
    const auto step = Step().count();
    const auto since = (at - stepOne).count();
    // Floor division of (since + step / 2) by step: the nearest step, half way rounded up.
    const auto shifted = 2 * since + step;
    const auto twice = 2 * step;
    const auto quotient = shifted >= 0 ? shifted / twice : -((-shifted + twice - 1) / twice);
    return static_cast<int>(std::clamp<long long>(quotient, -1, kMostBars * kStepsPerBar + 1)) + 1;
}

}  // namespace rollavox
