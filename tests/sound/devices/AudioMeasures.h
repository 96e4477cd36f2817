#pragma once

#include <span>
#include <vector>

namespace rollavox::devices::testing {

// Measurements on rendered sound, for checking what the synthesizer produces.

// Left and right of interleaved stereo, averaged into one channel.
std::vector<float> MonoMix(std::span<const float> interleaved);

// The fundamental frequency by the YIN method (the first dip of the normalised difference
// function), so a strong second harmonic does not pass for the pitch. 0 when none is found
// between minHz and maxHz.
double FundamentalHz(std::span<const float> frames, double sampleRate, double minHz = 60.0,
                     double maxHz = 2000.0);

// Root mean square of the frames.
double Rms(std::span<const float> frames);

// Amplitudes of the first `count` harmonics of fundamentalHz, scaled to sum to 1: a crude
// fingerprint of an instrument's tone colour.
std::vector<double> HarmonicProfile(std::span<const float> frames, double sampleRate,
                                    double fundamentalHz, int count);

// Sum of absolute differences of two profiles: 0 for the same colour, up to 2.
double ProfileDistance(std::span<const double> a, std::span<const double> b);

}  // namespace rollavox::devices::testing
