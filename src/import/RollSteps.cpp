/*
 * Turns timed notes into numbered roll steps. The notes are first gathered by step in a sorted
 * map, where equal pitches merge; then crowded steps are thinned, notes struck again are cut, and
 * last the codes, the melody and the velocity changes are written out. Thinning comes before the
 * cutting, so a note that was dropped does not end an earlier one. The cutting and the velocity
 * changes both rely on the map's ascending keys.
 */
#include "import/RollSteps.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <tuple>
#include <utility>

namespace rollavox {
namespace {

constexpr int kLowestNote = 1;
constexpr int kHighestNote = 99;
constexpr int kOctave = 12;
constexpr int kLargestCode = 32767;

struct StepNote {
    int pitch = 0;
    int length = 1;
    int velocity = 0;
    bool melody = false;
};

// The range is wider than an octave, so a shift cannot jump over it: 0 becomes 12, and 127 goes by
// 115 and 103 to 91.
int IntoRange(int pitch) {
    while (pitch < kLowestNote) {
        pitch += kOctave;
    }
    while (pitch > kHighestNote) {
        pitch -= kOctave;
    }
    return pitch;
}

// Merges a note into its step: one entry per pitch, the longest and loudest of them.
void Add(std::vector<StepNote>& step, const StepNote& note) {
    const auto same = std::find_if(step.begin(), step.end(),
                                   [&](const StepNote& n) { return n.pitch == note.pitch; });
    if (same == step.end()) {
        step.push_back(note);
        return;
    }
    same->length = std::max(same->length, note.length);
    same->velocity = std::max(same->velocity, note.velocity);
    same->melody = same->melody || note.melody;
}

// Leaves kMostNotesPerStep notes: the melody, the lowest, the highest, then the loudest (the
// longer, then the lower, of equally loud ones).
int Thin(std::vector<StepNote>& step) {
    const auto count = static_cast<int>(step.size());
    if (count <= kMostNotesPerStep) {
        return 0;
    }
    // In pitch order index 0 is the lowest note and the last index the highest, which rank relies
    // on.
    std::sort(step.begin(), step.end(),
              [](const StepNote& a, const StepNote& b) { return a.pitch < b.pitch; });
    const auto rank = [&step](std::size_t i) {
        const StepNote& n = step[i];
        const bool kept = n.melody || i == 0 || i + 1 == step.size();
        // false sorts before true, so protected notes come first; the negated values put louder
        // and longer ones ahead.
        return std::tuple(!kept, -n.velocity, -n.length, n.pitch);
    };
    std::vector<std::size_t> order(step.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return rank(a) < rank(b); });
    std::vector<StepNote> kept;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kMostNotesPerStep); ++i) {
        kept.push_back(step[order[i]]);
    }
    step = std::move(kept);
    return count - kMostNotesPerStep;
}

}  // namespace

PlacedNotes PlaceNotes(const std::vector<SongNote>& notes, const std::vector<bool>& isMelody,
                       const StepGrid& grid) {
    PlacedNotes placed;
    std::map<int, std::vector<StepNote>> steps;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const SongNote& note = notes[i];
        const int step = grid.StepAt(note.startMs);
        // A note whose start and end fall on the same step still gets a length of one.
        const int end = std::max(grid.StepAt(note.endMs), step + 1);
        const int pitch = IntoRange(note.pitch);
        placed.moved += pitch != note.pitch ? 1 : 0;
        Add(steps[step], {pitch, end - step, note.velocity, i < isMelody.size() && isMelody[i]});
    }
    for (auto& [number, step] : steps) {
        placed.left += Thin(step);
    }
    // A key struck again ends the note it had, as it does on the instrument.
    std::map<int, std::pair<int, StepNote*>> struck;  // pitch -> its last step and note
    for (auto& [number, step] : steps) {
        for (auto& note : step) {
            const auto earlier = struck.find(note.pitch);
            if (earlier != struck.end()) {
                // The steps ascend and hold a pitch once, so the difference is at least 1: a note
                // at step 4 of length 6, struck again at step 7, keeps length 3. The pointer stays
                // valid because no vector changes during this loop.
                StepNote& before = *earlier->second.second;
                before.length = std::min(before.length, number - earlier->second.first);
            }
            struck[note.pitch] = {number, &note};
        }
    }
    std::optional<int> velocity;
    for (auto& [number, notesOfStep] : steps) {
        // Thinning leaves the notes in rank order and merging in order of arrival, but the codes
        // must start with the lowest note.
        std::sort(notesOfStep.begin(), notesOfStep.end(),
                  [](const StepNote& a, const StepNote& b) { return a.pitch < b.pitch; });
        RollStep& step = placed.steps[number];
        int loudest = 0;
        std::optional<int> melodyVelocity;
        for (const auto& note : notesOfStep) {
            // The code, 100 * (length - 1) + pitch, may not pass 32767: pitch 67 allows 328 steps
            // (code 32767), pitch 68 only 327 (code 32668).
            const int longest = (kLargestCode - note.pitch) / 100 + 1;
            placed.shortened += note.length > longest ? 1 : 0;
            const int length = std::min(note.length, longest);
            step.codes.push_back(100 * (length - 1) + note.pitch);
            placed.length = std::max(placed.length, number + length - 1);
            loudest = std::max(loudest, note.velocity);
            // Notes run from low to high here, so the lowest of several melody notes becomes the
            // step's melody.
            if (note.melody && !step.melody) {
                step.melody = note.pitch;
                melodyVelocity = note.velocity;
            }
        }
        placed.notes += static_cast<int>(notesOfStep.size());
        const int stepVelocity = melodyVelocity.value_or(loudest);
        // An empty velocity differs from any number, so the first step gets an entry. With 80 at
        // step 5, 80 at 6 and 100 at 9 the map holds 0 -> 80 and 8 -> 100.
        if (stepVelocity != velocity) {
            // A velocity set at step n plays from step n + 1 on; the first applies from the start.
            placed.volume[velocity ? number - 1 : 0] = stepVelocity;
            velocity = stepVelocity;
        }
    }
    return placed;
}

}  // namespace rollavox
