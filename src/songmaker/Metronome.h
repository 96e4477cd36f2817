#pragma once

#include <functional>

#include "platform/Clock.h"
#include "playback/PlaybackState.h"
#include "playback/StepClock.h"
#include "songmaker/SongShape.h"
#include "sound/MidiOut.h"
#include "sound/ToneOut.h"

namespace rollavox {

// Everything the clicks reach, owned elsewhere.
struct MetronomeParts {
    MidiOut& midi;
    ToneOut& tone;
    const PlaybackState& state;  // whether the output is the speaker, read at each click
    const MonotonicClock& time;
    OneShotTimer& timer;
};

// The clicks a pass is played to: a bar of count-in, then a click on every beat until the song's
// end, the first beat of a bar marked. Over MIDI a drum of channel 10; on the speaker a short
// tone. It runs on a step clock of the song's step, so its beats fall where the steps do.
class Metronome {
  public:
    static constexpr int kBarDrum = 37;   // side stick
    static constexpr int kBeatDrum = 42;  // closed hi-hat
    static constexpr int kBarVelocity = 110;
    static constexpr int kBeatVelocity = 80;
    static constexpr int kBarToneHz = 1760;
    static constexpr int kBeatToneHz = 880;
    static constexpr int kToneMs = 25;

    explicit Metronome(MetronomeParts parts);

    // Counts in and clicks on; answers when step 1 of the song starts.
    Nanoseconds Start(const SongShape& shape);
    void Stop();
    bool running() const { return clock_.runningMode().has_value(); }

    // Told each step as it starts: the count-in's steps from -15 to 0, the song's from 1, and
    // the step after the last once the song is over, when the clicks have stopped.
    void SetStepHandler(std::function<void(int step)> handler) { onStep_ = std::move(handler); }

  private:
    void Tick(int stepsPassedOver);
    void Click(bool barStart);

    MetronomeParts parts_;
    StepClock clock_;
    SongShape shape_;
    int step_ = 0;
    std::function<void(int)> onStep_;
};

}  // namespace rollavox
