#pragma once

#include <cstdint>
#include <span>

#include "sound/tone/ToneCommand.h"

namespace rollavox::tone {

// The speaker's voice for the sound card: one band-limited square wave at a time, rendered
// into mono float frames. Starts and stops fade over a few milliseconds so nothing clicks; a
// new tone takes over the running phase, so a change of pitch does not click either. Tone
// durations are counted in frames. Plain and single-threaded: the caller decides which thread
// renders. Render never allocates.
class SquareWaveSynth {
  public:
    // About -30 dBFS, as loud (by RMS) as the built-in synthesizer's piano playing a melody note
    // at full velocity, so switching the output does not make the song jump in loudness.
    static constexpr float kLevel = 0.032f;
    static constexpr int kFadeMicroseconds = 3000;

    explicit SquareWaveSynth(int sampleRate);

    void Apply(const ToneCommand& command);
    void Render(std::span<float> frames);

    // True once a stopped tone has faded out completely.
    bool silent() const { return !gateOn_ && fadePosition_ == 0; }
    int sampleRate() const { return sampleRate_; }
    int fadeFrames() const { return fadeFrames_; }

  private:
    static constexpr std::int64_t kEndless = -1;

    float NextOscillatorValue();
    float FadeGain() const;

    int sampleRate_;
    int fadeFrames_;
    double phase_ = 0;      // cycles, 0 <= phase_ < 1; rising edge at 0, falling at 0.5
    double increment_ = 0;  // cycles per frame
    bool gateOn_ = false;   // the tone is wanted (fading in or held)
    int fadePosition_ = 0;  // 0 = silent .. fadeFrames_ = full level
    std::int64_t framesLeft_ = kEndless;  // of a timed tone, before its fade-out starts
};

}  // namespace rollavox::tone
