#pragma once

#include <optional>
#include <vector>

namespace rollavox {

// The roll's time grid: steps of one length, laid so that the first note starts a step; step 1
// starts within one step of the file's start. The exact length is a fraction of a quarter note,
// so notes of a steady tempo fall on steps however long the song; the roll states it in whole
// milliseconds.
struct StepGrid {
    double exactMs = 125;
    double originMs = 0;  // where step 1 starts
    // Share of the notes that lie within a quarter of a step of their step's start. A note goes
    // to the nearest step, so all of them lie within half a step; a quarter tells a grid that
    // fits the music from one that merely rounds it.
    double onTimeShare = 1;

    int StepMs() const;
    int StepAt(double ms) const;
};

inline constexpr int kMaxRollSteps = 32767;

// The grid of that step length on which the first of the onsets (in time order) starts a step.
StepGrid LayGrid(double exactMs, const std::vector<double>& onsetsMs);

// The exact step length: the coarsest, a sixteenth of the given quarter note or finer (a sixteenth
// triplet, a 32nd, a grid that holds both sixteenths and triplets, ...), on which nearly all
// onsets fall on time; when none does (music played freely), the sixteenth. The onsets are the
// notes' places in the music, their times had the tempo stayed the first, so a change of tempo
// does not call for a finer step: the notes after it are placed at their real times. Coarser
// than a sixteenth only when the song, endMs long, would not fit in a roll otherwise; nothing
// when even a whole note a step is too long.
std::optional<double> ChooseStepLength(const std::vector<double>& onsetsMs, double endMs,
                                       double quarterMs);

}  // namespace rollavox
