#include "import/StepGrid.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace rollavox {
namespace {

// Steps a quarter note is cut into, coarsest first: sixteenths, sixteenth triplets, 32nds,
// sixteenths with triplets, 64ths, ...
constexpr std::array kFinerDivisions{4, 6, 8, 12, 16, 24, 32, 48};
// Only for a song that a sixteenth a step would make longer than a roll holds: eighths, quarters,
// halves, wholes.
constexpr std::array kCoarserDivisions{2.0, 1.0, 0.5, 0.25};
// A roll is read at every step; below this the reads would crowd the step. A sixteenth or
// coarser need only last a whole millisecond.
constexpr double kShortestFinerStepMs = 10;
// The roll's step length is held to 1..65535 ms.
constexpr double kLongestStepMs = 65535;
// The share of onsets that makes a grid good enough.
constexpr double kOnTimeEnough = 0.9;

bool Fits(double exactMs, double endMs, double shortestMs) {
    return std::round(exactMs) >= shortestMs && std::round(exactMs) <= kLongestStepMs &&
           std::round(endMs / exactMs) + 1 <= kMaxRollSteps;
}

}  // namespace

int StepGrid::StepMs() const {
    return static_cast<int>(std::lround(exactMs));
}

int StepGrid::StepAt(double ms) const {
    // Far beyond any roll for a time past its end, such as words after the music.
    constexpr double kBeyondAnyRoll = 1e9;
    const double steps = std::round((ms - originMs) / exactMs);
    return static_cast<int>(std::clamp(steps, 0.0, kBeyondAnyRoll)) + 1;
}

StepGrid LayGrid(double exactMs, const std::vector<double>& onsetsMs) {
    StepGrid grid{exactMs, onsetsMs.empty() ? 0 : std::fmod(onsetsMs.front(), exactMs), 1};
    if (onsetsMs.empty()) {
        return grid;
    }
    std::size_t onTime = 0;
    for (const double ms : onsetsMs) {
        const double steps = (ms - grid.originMs) / exactMs;
        if (std::abs(steps - std::round(steps)) < 0.25) {
            ++onTime;
        }
    }
    grid.onTimeShare = static_cast<double>(onTime) / static_cast<double>(onsetsMs.size());
    return grid;
}

std::optional<double> ChooseStepLength(const std::vector<double>& onsetsMs, double endMs,
                                       double quarterMs) {
    std::optional<double> sixteenth;
    for (const int division : kFinerDivisions) {
        const double exactMs = quarterMs / division;
        const bool isSixteenth = division == kFinerDivisions[0];
        if (!Fits(exactMs, endMs, isSixteenth ? 1 : kShortestFinerStepMs)) {
            continue;
        }
        if (LayGrid(exactMs, onsetsMs).onTimeShare >= kOnTimeEnough) {
            return exactMs;
        }
        if (isSixteenth) {
            sixteenth = exactMs;
        }
    }
    if (sixteenth) {
        return sixteenth;
    }
    for (const double division : kCoarserDivisions) {
        const double exactMs = quarterMs / division;
        if (Fits(exactMs, endMs, 1)) {
            return exactMs;
        }
    }
    return std::nullopt;
}

}  // namespace rollavox
