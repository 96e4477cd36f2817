#pragma once

#include <optional>
#include <vector>

#include "import/RollSteps.h"
#include "platform/Clock.h"
#include "songmaker/SongShape.h"

namespace rollavox {

// Where a played note came from.
enum class NoteSource { ComputerKeys, ScreenKeys, MidiInput };

// A note as played, on the monotonic clock.
struct PlayedNote {
    int pitch = 0;
    int velocity = 0;
    NoteSource source = NoteSource::ComputerKeys;
    Nanoseconds pressed{0};
    std::optional<Nanoseconds> released;  // none while held
};

// A note on the song's steps.
struct SteppedNote {
    int step = 0;
    int length = 1;
    int pitch = 0;
    int velocity = 0;
    bool operator==(const SteppedNote&) const = default;
};

// What the user plays into a song, pass over pass, and the notes on the song's steps it makes:
// each note on the step nearest its press, a chord struck within 30 ms on the step of its first
// note, its length from its release and at least a step, a note held over the end ending there.
// One pass may be the melody: its top note at each step is the step's melody note.
class SongRecording {
  public:
    static constexpr Nanoseconds kChordSpread = std::chrono::milliseconds(30);

    explicit SongRecording(SongShape shape) : shape_(shape) {}

    const SongShape& shape() const { return shape_; }

    // A pass begins; step 1 starts at stepOne, after the count-in.
    void BeginPass(Nanoseconds stepOne);
    // A press of a key that is held already from the same source strikes it again: the held
    // note ends there. A release of a key not held from that source is nothing.
    void Press(Nanoseconds at, int pitch, int velocity, NoteSource source);
    void Release(Nanoseconds at, int pitch, NoteSource source);
    // The pass ends; the notes still held end now.
    void EndPass(Nanoseconds at);
    bool recording() const { return recording_; }

    int passes() const { return static_cast<int>(passes_.size()); }
    // The pass whose top notes are the melody, or none; a pass that is not there is nothing.
    void MarkMelody(std::optional<int> pass);
    std::optional<int> melodyPass() const { return melodyPass_; }
    // Takes back the last pass, the one still being played included.
    void Undo();

    // A pass's notes on the steps, in the order they start; those outside the song are left
    // out.
    std::vector<SteppedNote> PassNotes(int pass) const;
    // Every pass's notes as a roll's steps hold them.
    PlacedNotes Place() const;

  private:
    struct Pass {
        Nanoseconds stepOne{0};
        std::vector<PlayedNote> notes;
    };

    void EndHeld(Nanoseconds at, int pitch, NoteSource source);

    SongShape shape_;
    std::vector<Pass> passes_;
    std::optional<int> melodyPass_;
    bool recording_ = false;
};

}  // namespace rollavox
