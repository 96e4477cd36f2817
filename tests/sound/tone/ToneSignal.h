#pragma once

#include <span>
#include <vector>

namespace rollavox::tone::testing {

// Measurements on rendered mono frames, for checking what a tone output produces.

// The frequency from the rising zero crossings, placed between frames by interpolation.
// 0 when fewer than two crossings are found.
double CrossingFrequencyHz(std::span<const float> frames, int sampleRate);

// The strongest component up to upToHz that is not a harmonic of fundamentalHz, in dB
// relative to the fundamental: how loud the aliasing is. Uses the largest power-of-two window
// that fits.
double WorstAliasDb(std::span<const float> frames, int sampleRate, double fundamentalHz,
                    double upToHz);

// Index of the first and one past the last frame that is not exactly 0; {n, n} when all are.
struct SoundedSpan {
    std::size_t begin;
    std::size_t end;
};
SoundedSpan FindSounded(std::span<const float> frames);

// The largest magnitude of any frame.
float Peak(std::span<const float> frames);

// The largest difference between neighbouring frames.
float LargestStep(std::span<const float> frames);

}  // namespace rollavox::tone::testing
