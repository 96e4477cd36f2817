#include "sound/tone/SquareWaveSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rollavox::tone {
namespace {

// Above this the corrections of the two edges of one period would overlap. Far above any note.
constexpr double kMaxCyclesPerFrame = 0.25;

// The polynomial band-limited step residual: smooths an edge over the sample on each side of
// it, which removes most of the aliasing a naive square has at high notes.
double PolyBlep(double t, double dt) {
    if (t < dt) {
        const double x = t / dt;
        return x + x - x * x - 1.0;
    }
    if (t > 1.0 - dt) {
        const double x = (t - 1.0) / dt;
        return x * x + x + x + 1.0;
    }
    return 0.0;
}

}  // namespace

SquareWaveSynth::SquareWaveSynth(int sampleRate)
    : sampleRate_(sampleRate),
      fadeFrames_(std::max(
          1, static_cast<int>(std::int64_t{sampleRate} * kFadeMicroseconds / 1'000'000))) {}

void SquareWaveSynth::Apply(const ToneCommand& command) {
    if (command.kind == ToneCommand::Kind::Stop) {
        gateOn_ = false;
        return;
    }
    if (silent()) {
        phase_ = 0;  // every tone from silence begins alike
    }
    increment_ = std::min(double{command.frequencyHz} / sampleRate_, kMaxCyclesPerFrame);
    gateOn_ = true;
    framesLeft_ = command.kind == ToneCommand::Kind::Play
                      ? (std::int64_t{command.durationMs} * sampleRate_ + 500) / 1000
                      : kEndless;
}

void SquareWaveSynth::Render(std::span<float> frames) {
    for (float& frame : frames) {
        if (gateOn_ && framesLeft_ == 0) {
            gateOn_ = false;
        }
        if (framesLeft_ > 0) {
            --framesLeft_;
        }
        if (gateOn_) {
            fadePosition_ = std::min(fadePosition_ + 1, fadeFrames_);
        } else {
            fadePosition_ = std::max(fadePosition_ - 1, 0);
        }
        frame = silent() ? 0.0f : kLevel * FadeGain() * NextOscillatorValue();
    }
}

float SquareWaveSynth::NextOscillatorValue() {
    double value = phase_ < 0.5 ? 1.0 : -1.0;
    value += PolyBlep(phase_, increment_);
    value -= PolyBlep(std::fmod(phase_ + 0.5, 1.0), increment_);
    phase_ += increment_;
    if (phase_ >= 1.0) {
        phase_ -= 1.0;
    }
    return static_cast<float>(value);
}

// A raised cosine: starts and ends with zero slope, so the fade adds no edge of its own.
float SquareWaveSynth::FadeGain() const {
    if (fadePosition_ == fadeFrames_) {
        return 1.0f;
    }
    const double x = static_cast<double>(fadePosition_) / fadeFrames_;
    return static_cast<float>(0.5 - 0.5 * std::cos(std::numbers::pi * x));
}

}  // namespace rollavox::tone
