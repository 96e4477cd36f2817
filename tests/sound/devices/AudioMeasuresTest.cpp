// The measuring stick of the synthesizer tests, checked on sounds made up here.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

#include "sound/devices/AudioMeasures.h"
#include "sound/devices/NamedCase.h"

namespace rollavox::devices::testing {
namespace {

constexpr double kRate = 44100.0;

// Frame i holds the wave at i / kRate seconds. 0.2 s makes 8820 frames, well above the 1472 that
// FundamentalHz needs with its default limits.
std::vector<float> Make(double seconds, const std::function<double(double)>& atTime) {
    std::vector<float> frames(static_cast<std::size_t>(seconds * kRate));
    for (std::size_t i = 0; i < frames.size(); ++i) {
        frames[i] = static_cast<float>(atTime(static_cast<double>(i) / kRate));
    }
    return frames;
}

double Sine(double hz, double t) {
    return std::sin(2.0 * std::numbers::pi * hz * t);
}

// The base holds the test's name, hence the inner braces around it in the cases.
struct SignalCase : NamedCase {
    double hz;
    std::function<double(double hz, double t)> wave;
};

class Fundamental : public ::testing::TestWithParam<SignalCase> {};

TEST_P(Fundamental, IsFoundWithinAFractionOfAPercent) {
    const double hz = GetParam().hz;
    const auto frames = Make(0.2, [&](double t) { return GetParam().wave(hz, t); });
    // Whole lags would not do: the period of 440 Hz is 100.23 samples, and lag 100 alone reads as
    // 441 Hz, outside the 0.88 Hz allowed. The parabola between lags closes the gap.
    EXPECT_NEAR(FundamentalHz(frames, kRate), hz, hz * 0.002);
}

INSTANTIATE_TEST_SUITE_P(
    Signals, Fundamental,
    ::testing::Values(
        SignalCase{{"SineMiddleC"}, 261.63, Sine}, SignalCase{{"SineA440"}, 440.0, Sine},
        SignalCase{{"SineA880"}, 880.0, Sine},
        // The octave above louder than the note itself: still the note, not its octave.
        SignalCase{{"StrongSecondHarmonic"},
                   261.63,
                   [](double hz, double t) { return 0.4 * Sine(hz, t) + Sine(2 * hz, t); }},
        SignalCase{{"Sawtooth"},
                   130.81,
                   [](double hz, double t) { return 2.0 * (hz * t - std::floor(hz * t)) - 1.0; }}),
    CaseName{});

TEST(Fundamental, SilenceHasNone) {
    // 8820 frames are enough to measure, so the 0 comes from the missing dip and not from a short
    // input.
    EXPECT_EQ(FundamentalHz(std::vector<float>(8820, 0.0f), kRate), 0.0);
}

TEST(HarmonicProfile, TellsASineFromASquareWave) {
    const auto sine = Make(0.2, [](double t) { return Sine(440.0, t); });
    const auto square = Make(0.2, [](double t) { return Sine(440.0, t) >= 0.0 ? 1.0 : -1.0; });
    const auto sineProfile = HarmonicProfile(sine, kRate, 440.0, 8);
    EXPECT_NEAR(sineProfile[0], 1.0, 0.01);
    EXPECT_NEAR(ProfileDistance(sineProfile, sineProfile), 0.0, 1e-12);
    // An ideal square wave has odd harmonics at 1, 1/3, 1/5 and 1/7, so the first takes about 0.6
    // of the total. Against a sine that makes a distance of about 0.8.
    EXPECT_GT(ProfileDistance(sineProfile, HarmonicProfile(square, kRate, 440.0, 8)), 0.5);
}

}  // namespace
}  // namespace rollavox::devices::testing
