#pragma once

#include "platform/Clock.h"

namespace rollavox {

// The time a made song is laid on: four steps a beat, four beats a bar, a step a whole number of
// milliseconds as a roll states it.
struct SongShape {
    static constexpr int kStepsPerBeat = 4;
    static constexpr int kBeatsPerBar = 4;
    static constexpr int kStepsPerBar = kStepsPerBeat * kBeatsPerBar;
    static constexpr int kSlowestTempo = 40;   // beats per minute
    static constexpr int kFastestTempo = 240;  // a step of 63 ms
    static constexpr int kFewestBars = 1;
    static constexpr int kMostBars = 2047;  // 32752 steps, within the 32767 a roll holds

    int beatsPerMinute = 100;
    int bars = 8;

    // Both held to their ranges.
    static SongShape Of(int beatsPerMinute, int bars);

    int StepMs() const;
    int Steps() const { return bars * kStepsPerBar; }
    Nanoseconds Step() const;
    // The step nearest the time, step 1 starting at stepOne; below 1 for a time before step 1
    // by more than half a step. Exactly half way goes to the later step.
    int StepNearest(Nanoseconds at, Nanoseconds stepOne) const;
};

}  // namespace rollavox
