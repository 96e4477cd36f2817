/*
 * Holds a song's tempo and length to their limits and converts between clock times and steps.
 */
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
    const long long steps = UnitsNearest(at - stepOne, Step());
    // Clamped while still wide, so the narrowing cannot overflow: results run from 0, before the
    // song, to 32754, past the longest one.
    return static_cast<int>(std::clamp<long long>(steps, -1, kMostBars * kStepsPerBar + 1)) + 1;
}

}  // namespace rollavox
