/*
 * Keeps each pass as raw press and release times and works out steps only when asked, so the
 * played times are never altered by rounding. BeginPass opens a pass, Press and Release fill the
 * last one while recording_ is set, and EndPass closes it. PassNotes turns one pass into stepped
 * notes, and Place gathers those of all passes for a roll.
 */
#include "songmaker/SongRecording.h"

#include <algorithm>
#include <map>

namespace rollavox {

void SongRecording::BeginPass(Nanoseconds stepOne) {
    passes_.push_back({stepOne, {}});
    recording_ = true;
}

// Needs a pass to exist; callers make sure by checking recording_ first. A time before the press
// is raised to it, so no note ends before it starts.
void SongRecording::EndHeld(Nanoseconds at, int pitch, NoteSource source) {
    for (PlayedNote& note : passes_.back().notes) {
        if (!note.released && note.pitch == pitch && note.source == source) {
            note.released = std::max(at, note.pressed);
        }
    }
}

void SongRecording::Press(Nanoseconds at, int pitch, int velocity, NoteSource source) {
    if (!recording_) {
        return;
    }
    // Closing the held note first leaves at most one open note for a pitch and source, so a
    // release has one note to end.
    EndHeld(at, pitch, source);
    passes_.back().notes.push_back({pitch, std::clamp(velocity, 1, 127), source, at, {}});
}

void SongRecording::Release(Nanoseconds at, int pitch, NoteSource source) {
    if (recording_) {
        EndHeld(at, pitch, source);
    }
}

void SongRecording::EndPass(Nanoseconds at) {
    if (!recording_) {
        return;
    }
    for (PlayedNote& note : passes_.back().notes) {
        if (!note.released) {
            note.released = std::max(at, note.pressed);
        }
    }
    recording_ = false;
}

void SongRecording::MarkMelody(std::optional<int> pass) {
    if (pass && (*pass < 0 || *pass >= passes())) {
        return;
    }
    melodyPass_ = pass;
}

void SongRecording::Undo() {
    if (passes_.empty()) {
        return;
    }
    passes_.pop_back();
    recording_ = false;
    // With three passes and pass 2 the melody, the count falls to 2 and the mark goes; a mark on
    // pass 0 stays.
    if (melodyPass_ && *melodyPass_ >= passes()) {
        melodyPass_.reset();
    }
}

std::vector<SteppedNote> SongRecording::PassNotes(int pass) const {
    if (pass < 0 || pass >= passes()) {
        return {};
    }
    const Pass& played = passes_[static_cast<std::size_t>(pass)];
    std::vector<PlayedNote> notes = played.notes;
    // Chords are found by walking forward in time, so the order must be by press; notes pressed at
    // the same moment keep the order they were recorded in.
    std::stable_sort(notes.begin(), notes.end(), [](const PlayedNote& a, const PlayedNote& b) {
        return a.pressed < b.pressed;
    });
    const int lastStep = shape_.Steps();
    std::vector<SteppedNote> stepped;
    std::optional<Nanoseconds> chordStart;
    int chordStep = 0;
    for (const PlayedNote& note : notes) {
        // A chord is struck as one: its notes go to the step of its first.
        if (!chordStart || note.pressed - *chordStart > kChordSpread) {
            chordStart = note.pressed;
            chordStep = shape_.StepNearest(note.pressed, played.stepOne);
        }
        if (chordStep < 1 || chordStep > lastStep) {
            continue;
        }
        const int endStep =
            note.released
                ? std::min(shape_.StepNearest(*note.released, played.stepOne), lastStep + 1)
                : lastStep + 1;
        // A note from step 5 released nearest step 7 has length 2; one released on its own step
        // would have 0 and gets 1.
        stepped.push_back({chordStep, std::max(endStep - chordStep, 1), note.pitch, note.velocity});
    }
    return stepped;
}

PlacedNotes SongRecording::Place() const {
    std::vector<SongNote> notes;
    std::vector<bool> isMelody;
    const double stepMs = shape_.StepMs();
    for (int pass = 0; pass < passes(); ++pass) {
        const std::vector<SteppedNote> stepped = PassNotes(pass);
        std::map<int, std::size_t> topOfStep;  // step -> the highest note's index in `notes`
        for (const SteppedNote& note : stepped) {
            SongNote song;
            song.pitch = note.pitch;
            song.velocity = note.velocity;
            // At 100 beats a minute a step is 150 ms, so a note on step 5 of length 2 runs from
            // 600 to 900 ms.
            song.startMs = (note.step - 1) * stepMs;
            song.endMs = (note.step - 1 + note.length) * stepMs;
            const auto top = topOfStep.find(note.step);
            if (top == topOfStep.end() || notes[top->second].pitch < note.pitch) {
                topOfStep[note.step] = notes.size();
            }
            notes.push_back(song);
            isMelody.push_back(false);
        }
        // Without a melody pass this comparison is false for each pass, and no note is marked.
        if (pass == melodyPass_) {
            for (const auto& [step, index] : topOfStep) {
                isMelody[index] = true;
            }
        }
    }
    return PlaceNotes(notes, isMelody, StepGrid{.exactMs = stepMs, .originMs = 0});
}

}  // namespace rollavox
