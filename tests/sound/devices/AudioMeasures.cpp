/*
 * Measures sound by arithmetic on spans of samples: stereo folded to mono, pitch, loudness and the
 * relative strength of harmonics. HarmonicProfile takes one Magnitude per harmonic of a
 * fundamental given by the caller, and ProfileDistance compares two such profiles. No state is
 * kept between calls. Silence gives a pitch, a loudness and a profile of zero.
 */
#include "sound/devices/AudioMeasures.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace rollavox::devices::testing {
namespace {

// YIN's usual threshold: the first lag whose normalised difference falls below it is taken.
constexpr double kDipThreshold = 0.15;

// The magnitude of one frequency component (Goertzel), normalised by the frame count.
double Magnitude(std::span<const float> frames, double sampleRate, double frequencyHz) {
    const double coefficient = 2.0 * std::cos(2.0 * std::numbers::pi * frequencyHz / sampleRate);
    double previous = 0.0;
    double beforePrevious = 0.0;
    for (float frame : frames) {
        const double current = frame + coefficient * previous - beforePrevious;
        beforePrevious = previous;
        previous = current;
    }
    const double power = previous * previous + beforePrevious * beforePrevious -
                         coefficient * previous * beforePrevious;
    // Rounding can leave the power slightly below zero, and its square root would then be NaN.
    return std::sqrt(std::max(power, 0.0)) / static_cast<double>(frames.size());
}

}  // namespace

std::vector<float> MonoMix(std::span<const float> interleaved) {
    // The division drops an unpaired last sample.
    std::vector<float> mono(interleaved.size() / 2);
    for (std::size_t i = 0; i < mono.size(); ++i) {
        mono[i] = 0.5f * (interleaved[2 * i] + interleaved[2 * i + 1]);
    }
    return mono;
}

double FundamentalHz(std::span<const float> frames, double sampleRate, double minHz, double maxHz) {
    // A lag is a period in samples, so the highest frequency gives the shortest lag. At 44100 Hz,
    // 2000 Hz gives 22 and 60 Hz gives 735 + 1 = 736.
    const auto minLag = static_cast<std::size_t>(sampleRate / maxHz);
    const auto maxLag = static_cast<std::size_t>(sampleRate / minHz) + 1;
    if (frames.size() < 2 * maxLag) {
        return 0.0;
    }
    // The same window serves every lag, which keeps the sums comparable, and j + lag ends at the
    // last frame.
    const std::size_t window = frames.size() - maxLag;
    std::vector<double> difference(maxLag + 1, 0.0);
    for (std::size_t lag = 1; lag <= maxLag; ++lag) {
        double sum = 0.0;
        for (std::size_t j = 0; j < window; ++j) {
            const double delta = frames[j] - frames[j + lag];
            sum += delta * delta;
        }
        difference[lag] = sum;
    }
    // Normalise each lag by the mean of the differences up to it (YIN's second step).
    std::vector<double> normalised(maxLag + 1, 1.0);
    // Very short lags differ little from the sound itself and would pass for a dip. Dividing by
    // the running mean puts lag 1 at 1 instead, and silence stays at 1 throughout.
    double running = 0.0;
    for (std::size_t lag = 1; lag <= maxLag; ++lag) {
        running += difference[lag];
        normalised[lag] =
            running > 0.0 ? difference[lag] * static_cast<double>(lag) / running : 1.0;
    }
    std::size_t lag = minLag;
    while (lag < maxLag && normalised[lag] >= kDipThreshold) {
        ++lag;
    }
    if (lag >= maxLag) {
        return 0.0;
    }
    // The threshold is crossed on the way down, so walk on to the bottom. Stopping below maxLag
    // keeps the right neighbour in range; lag 0 holds 1 and is never chosen, so a left one exists
    // too.
    while (lag + 1 < maxLag && normalised[lag + 1] < normalised[lag]) {
        ++lag;
    }
    // A parabola through the dip and its neighbours places it between two lags.
    const double left = normalised[lag - 1];
    const double centre = normalised[lag];
    const double right = normalised[lag + 1];
    // Values 0.10, 0.02 and 0.06 give a curvature of 0.12 and a shift of 0.5 * 0.04 / 0.12, about
    // 0.17 of a lag towards the lower neighbour.
    const double curvature = left - 2.0 * centre + right;
    const double shift = curvature != 0.0 ? 0.5 * (left - right) / curvature : 0.0;
    return sampleRate / (static_cast<double>(lag) + shift);
}

double Rms(std::span<const float> frames) {
    if (frames.empty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (float frame : frames) {
        sum += static_cast<double>(frame) * frame;
    }
    return std::sqrt(sum / static_cast<double>(frames.size()));
}

std::vector<double> HarmonicProfile(std::span<const float> frames, double sampleRate,
                                    double fundamentalHz, int count) {
    std::vector<double> profile;
    double total = 0.0;
    for (int harmonic = 1; harmonic <= count; ++harmonic) {
        profile.push_back(Magnitude(frames, sampleRate, harmonic * fundamentalHz));
        total += profile.back();
    }
    for (double& amplitude : profile) {
        // Silence has a total of 0 and gets a profile of zeros.
        amplitude = total > 0.0 ? amplitude / total : 0.0;
    }
    return profile;
}

double ProfileDistance(std::span<const double> a, std::span<const double> b) {
    double distance = 0.0;
    // Entries beyond the shorter profile are ignored.
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        distance += std::abs(a[i] - b[i]);
    }
    return distance;
}

}  // namespace rollavox::devices::testing
