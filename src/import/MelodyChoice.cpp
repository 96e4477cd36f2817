/*
 * Picks the notes that make up the tune. Notes are grouped into parts, one part is chosen by how
 * well its onsets coincide with the syllables or, failing that, by its number of notes, and the
 * top line of that part is flagged. Parts hold indices into the caller's notes, which is why that
 * same vector is passed along, and times are compared as grid steps, not milliseconds.
 */
#include "import/MelodyChoice.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace rollavox {
namespace {

using PartKey = std::pair<int, int>;  // track, channel

struct Part {
    PartKey key;
    std::vector<std::size_t> notes;  // indices, in the order the notes start
};

// The map orders parts by track, then channel, which settles later ties, as BestLinedUp and
// Busiest both keep the first of equals. Within a part the input order stays, so the notes must
// come in sorted by start.
std::vector<Part> PartsOf(const std::vector<SongNote>& notes) {
    std::map<PartKey, std::vector<std::size_t>> byKey;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        byKey[{notes[i].track, notes[i].channel}].push_back(i);
    }
    std::vector<Part> parts;
    parts.reserve(byKey.size());
    for (auto& [key, indices] : byKey) {
        parts.push_back({key, std::move(indices)});
    }
    return parts;
}

// How well a part's onsets and the syllables coincide: both the share of syllables that fall on
// an onset and the share of onsets that carry a syllable count, so a busy accompaniment that
// strikes on every syllable scores below the tune itself.
double LineUp(const Part& part, const std::vector<SongNote>& notes, const StepGrid& grid,
              const std::vector<int>& syllableSteps) {
    // A set, so a chord struck on one step counts as a single onset.
    std::set<int> onsets;
    for (const std::size_t i : part.notes) {
        onsets.insert(grid.StepAt(notes[i].startMs));
    }
    const std::set<int> syllables(syllableSteps.begin(), syllableSteps.end());
    std::size_t both = 0;
    for (const int step : syllables) {
        both += onsets.count(step);
    }
    if (both == 0) {
        return 0;
    }
    const double recall = static_cast<double>(both) / static_cast<double>(syllables.size());
    const double precision = static_cast<double>(both) / static_cast<double>(onsets.size());
    // The harmonic mean of the two shares. With 10 syllables, a part with 10 onsets that hits 8 of
    // them scores 0.8; one with 40 onsets that hits all 10 has recall 1 but precision 0.25, and
    // scores 0.4.
    return 2 * recall * precision / (recall + precision);
}

// Null when no candidate shares a step with a syllable, as a score of 0 does not beat the starting
// 0; a song without syllables ends here too.
const Part* BestLinedUp(const std::vector<const Part*>& candidates,
                        const std::vector<SongNote>& notes, const StepGrid& grid,
                        const std::vector<int>& syllableSteps) {
    const Part* best = nullptr;
    double bestScore = 0;
    for (const Part* part : candidates) {
        const double score = LineUp(*part, notes, grid, syllableSteps);
        if (score > bestScore) {
            best = part;
            bestScore = score;
        }
    }
    return best;
}

// The list must not be empty, since the result of max_element is dereferenced unchecked.
const Part* Busiest(const std::vector<const Part*>& parts) {
    return *std::max_element(parts.begin(), parts.end(), [](const Part* a, const Part* b) {
        return a->notes.size() < b->notes.size();
    });
}

// The flags cover all the song's notes, not just the part's, so they can be returned as they are.
// At most one note is flagged for each step.
std::vector<bool> TopVoice(const Part& part, const std::vector<SongNote>& notes,
                           const StepGrid& grid) {
    std::vector<bool> top(notes.size(), false);
    struct Sounding {
        int pitch;
        int endStep;
    };
    std::vector<Sounding> sounding;
    for (std::size_t k = 0; k < part.notes.size();) {
        const int step = grid.StepAt(notes[part.notes[k]].startMs);
        // The notes starting on this step, and the highest of them.
        std::size_t highest = part.notes[k];
        std::size_t next = k;
        for (; next < part.notes.size() && grid.StepAt(notes[part.notes[next]].startMs) == step;
             ++next) {
            if (notes[part.notes[next]].pitch > notes[highest].pitch) {
                highest = part.notes[next];
            }
        }
        // A note that ends on this very step no longer covers what starts on it.
        std::erase_if(sounding, [step](const Sounding& s) { return s.endStep <= step; });
        const bool covered = std::any_of(sounding.begin(), sounding.end(), [&](const Sounding& s) {
            return s.pitch > notes[highest].pitch;
        });
        // A 72 held from step 0 to step 4 leaves a 60 starting on step 2 unflagged, while a 60
        // starting on step 4 is flagged. A held note of equal pitch does not cover.
        top[highest] = !covered;
        // Unflagged notes are remembered too, and k moves on to the first note of the next step.
        for (; k < next; ++k) {
            const SongNote& note = notes[part.notes[k]];
            sounding.push_back({note.pitch, std::max(grid.StepAt(note.endMs), step + 1)});
        }
    }
    return top;
}

std::string PartName(const Part& part, const std::vector<Part>& parts,
                     const std::vector<std::string>& trackNames) {
    const int track = part.key.first;
    const int channel = part.key.second;
    // The channel is named only when the track has notes on another channel as well.
    const bool sharesTrack = std::any_of(parts.begin(), parts.end(), [&](const Part& other) {
        return other.key.first == track && other.key.second != channel;
    });
    std::string name = "track " + std::to_string(track + 1);
    if (sharesTrack) {
        name = "channel " + std::to_string(channel + 1) + " of " + name;
    }
    const auto index = static_cast<std::size_t>(track);
    if (index < trackNames.size() && !trackNames[index].empty()) {
        name += " (\"" + trackNames[index] + "\")";
    }
    return name;
}

}  // namespace

MelodyChoice ChooseMelody(const std::vector<SongNote>& notes, const StepGrid& grid,
                          const MelodyHint& hint, const std::vector<std::string>& trackNames) {
    MelodyChoice choice{std::vector<bool>(notes.size(), false), {}};
    const std::vector<Part> parts = PartsOf(notes);
    if (parts.empty()) {
        return choice;
    }
    std::vector<const Part*> ofWordsTrack;
    std::vector<const Part*> all;
    for (const auto& part : parts) {
        all.push_back(&part);
        // An empty wordsTrack equals no track number, so the list then stays empty and all parts
        // compete.
        if (hint.wordsTrack == part.key.first) {
            ofWordsTrack.push_back(&part);
        }
    }
    const Part* melody = nullptr;
    std::string why;
    if (!ofWordsTrack.empty()) {
        // Only the words track's parts are compared here, even if another track would match the
        // syllables better.
        melody = BestLinedUp(ofWordsTrack, notes, grid, hint.syllableSteps);
        if (melody == nullptr) {
            melody = Busiest(ofWordsTrack);
        }
        why = ", which holds the words";
    } else if ((melody = BestLinedUp(all, notes, grid, hint.syllableSteps)) != nullptr) {
        why = ", whose notes match the words best";
    } else {
        melody = Busiest(all);
        why = ", the part with the most notes";
    }
    choice.isMelody = TopVoice(*melody, notes, grid);
    choice.remark =
        "The melody is the top voice of " + PartName(*melody, parts, trackNames) + why + ".";
    return choice;
}

}  // namespace rollavox
