#pragma once

#include <cstdint>
#include <vector>

#include "platform/Clock.h"
#include "platform/OsVersion.h"
#include "playback/KeyLights.h"
#include "playback/LyricsView.h"
#include "playback/PlaybackState.h"
#include "playback/SongRoll.h"
#include "playback/StepClock.h"
#include "sound/MidiOut.h"
#include "sound/ToneOut.h"

namespace rollavox {

// Everything a step reads and drives, owned elsewhere.
struct SequencerParts {
    SongRoll& roll;
    PlaybackState& state;
    MidiOut& midi;
    ToneOut& tone;
    const StepClock& clock;
    LyricsView& lyrics;
    KeyLights& keys;
    const OsVersion& os;
    EventPump pumpEvents;
};

// Whether the song goes on after a step.
enum class StepResult { SongGoesOn, SongEnded };

// Plays the open roll one step at a time: full accompaniment or melody, over MIDI or on the
// speaker tone, whichever the output is when the step plays. It owns no timer for the steps: the
// song player calls Tick on each tick of its step clock, and ends the run once the last step has
// played and its sound has been let go.
class StepSequencer {
  public:
    // tailTimer switches off, after the end of a song, the notes whose length has not yet run.
    StepSequencer(SequencerParts parts, OneShotTimer& tailTimer);

    // Plays one step, after moving on silently by the steps the clock passed over.
    StepResult Tick(StepMode mode, int stepsPassedOver);
    // The notes still sounding after the end of a song get no note-off from it any more.
    void CancelTail();

  private:
    // A step's sound goes out first, all of it at once; then the keys and the words show it,
    // then the window events waiting are handled, once.
    StepResult AccompanimentTick();
    StepResult MelodyTick();
    StepResult SpeakerAccompanimentTick();
    StepResult SpeakerMelodyTick();

    // The program was held up: the song moves on by the steps passed over without sounding
    // them. Notes whose length runs out still end, the words keep their place, and the keys
    // of the step on show go dark.
    void PassOver(StepMode mode, bool speaker, int steps);
    // The step counted, after the velocity change of the step left (MIDI only); answers the
    // step left.
    int AdvanceStep(bool applyVolume);
    bool AtSongEnd();
    void UnlightStepKeys(int step);
    // False when the tick's run was stopped while window events were handled: the tick then
    // ends at once, so a song paused or reset on its last step is not ended as well.
    bool ShowStepAndPump(int leftStep, const std::vector<int>& litNotes);
    void ApplyStepVolume(int step);
    void ShowStepLyric(int step);
    void ExpireNotes();
    void StartNote(int code, std::vector<int>& litNotes);
    void EndPreviousMelodyNote();
    void SpeakerStepTone(int value);
    void ScheduleTail(int lastStep);
    void OnTailTimer();

    int Shifted(int code) const { return NoteOfCode(code + parts_.state.transpose); }

    SequencerParts parts_;
    OneShotTimer& tailTimer_;
    std::uint64_t run_ = 0;
    // A change of key in mid-song darkens and silences what was really played: the shift the
    // keys of the step on show were lit with, and the one the notes of lastNoteStep started with.
    int litShift_ = 0;
    int lastNoteShift_ = 0;
    std::uint64_t notesStarted_ = 0;

    struct TailNote {
        Nanoseconds due;
        int note;
        std::uint64_t startNumber;
    };
    std::vector<TailNote> tail_;
};

}  // namespace rollavox
