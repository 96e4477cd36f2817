/*
 * Measures rendered audio for the tone tests: pitch from zero crossings, aliasing from a spectrum,
 * and the extent, peak and largest step of a signal from its frames. The functions keep no state
 * and leave their input unchanged. WorstAliasDb() is the one that needs the spectrum, which is
 * windowed and then transformed in place.
 */
#include "ToneSignal.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <complex>
#include <numbers>

namespace rollavox::tone::testing {
namespace {

using Complex = std::complex<double>;

// In-place iterative radix-2 FFT; the size must be a power of two.
void Fft(std::vector<Complex>& data) {
    const std::size_t n = data.size();
    // Puts the elements into bit-reversed order. j counts along with i but carries from the top
    // bit down: for n = 8, i = 1, 2, 3 gives j = 4, 2, 6. Swapping only when i < j keeps a pair
    // from being swapped back.
    for (std::size_t i = 1, j = 0; i < n; ++i) {
        std::size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) {
            j ^= bit;
        }
        j ^= bit;
        if (i < j) {
            std::swap(data[i], data[j]);
        }
    }
    // Joins neighbouring transforms of half the length into one, doubling until the whole is
    // covered; w turns by one step per element.
    for (std::size_t length = 2; length <= n; length <<= 1) {
        const Complex step = std::polar(1.0, -2.0 * std::numbers::pi / length);
        for (std::size_t start = 0; start < n; start += length) {
            Complex w = 1.0;
            for (std::size_t k = 0; k < length / 2; ++k) {
                const Complex even = data[start + k];
                const Complex odd = data[start + k + length / 2] * w;
                data[start + k] = even + odd;
                data[start + k + length / 2] = even - odd;
                w *= step;
            }
        }
    }
}

// Hann-windowed magnitudes of the bins 0..n/2.
std::vector<double> MagnitudeSpectrum(std::span<const float> frames) {
    // Frames beyond the largest power of two are left out: of 48000, the first 32768 are used.
    const std::size_t n = std::bit_floor(frames.size());
    std::vector<Complex> data(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / n);
        data[i] = frames[i] * window;
    }
    Fft(data);
    std::vector<double> magnitudes(n / 2 + 1);
    for (std::size_t i = 0; i < magnitudes.size(); ++i) {
        magnitudes[i] = std::abs(data[i]);
    }
    return magnitudes;
}

}  // namespace

double CrossingFrequencyHz(std::span<const float> frames, int sampleRate) {
    double first = -1;
    double last = -1;
    int crossings = 0;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        // A zero counts as not negative, so silence and a start from zero are no crossings.
        if (frames[i - 1] < 0 && frames[i] >= 0) {
            // The crossing is placed between the two frames on a straight line: from -1 to 3 it
            // lies a quarter of a frame after the first.
            const double at = (i - 1) + frames[i - 1] / (frames[i - 1] - frames[i]);
            if (first < 0) {
                first = at;
            }
            last = at;
            ++crossings;
        }
    }
    if (crossings < 2) {
        return 0;
    }
    // N crossings enclose N - 1 periods. Eleven of them across 1000 frames at 48000 Hz give 10 *
    // 48000 / 1000 = 480 Hz.
    return (crossings - 1) * sampleRate / (last - first);
}

double WorstAliasDb(std::span<const float> frames, int sampleRate, double fundamentalHz,
                    double upToHz) {
    const std::vector<double> magnitudes = MagnitudeSpectrum(frames);
    // There are n / 2 + 1 magnitudes, so this divides by n. With n = 32768 at 48000 Hz a bin is
    // about 1.46 Hz wide, and nearHz about 5.9.
    const double binHz = static_cast<double>(sampleRate) / (2 * (magnitudes.size() - 1));
    // The Hann window spreads each component over a few bins on each side.
    const double nearHz = 4 * binHz;
    double fundamental = 0;
    double worst = 0;
    for (std::size_t i = 1; i < magnitudes.size() && i * binHz <= upToHz; ++i) {
        const double hz = i * binHz;
        // With a fundamental of 1308 Hz, 2620 is 4 Hz from the second harmonic and belongs to it,
        // while 3000 is 384 Hz away and counts as alias. Below half the fundamental this is 0,
        // which is no harmonic.
        const double harmonic = std::round(hz / fundamentalHz);
        const bool nearHarmonic =
            harmonic >= 1 && std::abs(hz - harmonic * fundamentalHz) <= nearHz;
        if (nearHarmonic && harmonic == 1) {
            fundamental = std::max(fundamental, magnitudes[i]);
        } else if (!nearHarmonic) {
            worst = std::max(worst, magnitudes[i]);
        }
    }
    return 20 * std::log10(worst / fundamental);
}

SoundedSpan FindSounded(std::span<const float> frames) {
    const auto isSounded = [](float frame) { return frame != 0.0f; };
    const auto first = std::find_if(frames.begin(), frames.end(), isSounded);
    if (first == frames.end()) {
        return {frames.size(), frames.size()};
    }
    // Searching from the back makes the end one past the last sounded frame: 0, 0, 0.1, 0, 0.2, 0
    // gives 2 and 5. Zeros in between belong to the sound.
    const auto last = std::find_if(frames.rbegin(), frames.rend(), isSounded);
    return {static_cast<std::size_t>(first - frames.begin()),
            static_cast<std::size_t>(frames.rend() - last)};
}

float Peak(std::span<const float> frames) {
    float peak = 0;
    for (const float frame : frames) {
        peak = std::max(peak, std::abs(frame));
    }
    return peak;
}

float LargestStep(std::span<const float> frames) {
    float largest = 0;
    for (std::size_t i = 1; i < frames.size(); ++i) {
        largest = std::max(largest, std::abs(frames[i] - frames[i - 1]));
    }
    return largest;
}

}  // namespace rollavox::tone::testing
