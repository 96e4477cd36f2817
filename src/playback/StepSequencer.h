#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Clock.h"
#include "platform/OsVersion.h"
#include "playback/KeyLights.h"
#include "playback/LitKeyShifts.h"
#include "playback/LyricsView.h"
#include "playback/PlaybackState.h"
#include "playback/SongRoll.h"
#include "playback/StepClock.h"
#include "sound/MidiOut.h"
#include "sound/ToneOut.h"

namespace rollavox {

// Everything a tick reads and drives, owned elsewhere.
struct SequencerParts {
    SongRoll& roll;
    PlaybackState& state;
    MidiOut& midi;
    ToneOut& tone;
    StepClock& clock;
    LyricsView& lyrics;
    KeyLights& keys;
    const OsVersion& os;
    EventPump pumpEvents;
    // The transport's part of the end of a song: OPEN enabled, PAUSE and RESET disabled.
    std::function<void()> songFinished;
};

// Plays the open roll one step per tick of the step clock: full accompaniment or melody, over
// MIDI or on the speaker tone. Owns no timer of its own for the steps; the clock calls Tick.
class StepSequencer {
  public:
    // tailTimer switches off, after the end of a song, the notes whose length has not yet run.
    StepSequencer(SequencerParts parts, OneShotTimer& tailTimer);

    void Tick(StepMode mode);
    // The step interval: the roll's "Tempo" plus the tempo offset, read anew.
    void ApplySongTempo();

  private:
    void RythmTick();
    void MelodyTick();
    void SpeakerRythmTick();
    void SpeakerMelodyTick();

    // The phases every tick begins with: the previous step's keys dark, its velocity change
    // (MIDI only), the step counted. False when the tick's run was stopped meanwhile.
    bool AdvanceStep(bool applyVolume);
    bool AtSongEnd();
    // Each returns false when the tick's run was stopped while window events were handled;
    // the tick then ends at once, so no note starts after PAUSE or RESET.
    bool UnlightStepKeys(int step);
    bool PumpEvents();
    void ApplyStepVolume(int step);
    void ShowStepLyric(int step);
    void ExpireNotes();
    void EndPreviousMelodyNote();
    void SpeakerStepTone(int value);
    void FinishSong();
    void ScheduleTail(int lastStep);
    void OnTailTimer();

    int Shifted(int code) const { return (code + parts_.state.transpose) % 100; }

    SequencerParts parts_;
    OneShotTimer& tailTimer_;
    std::uint64_t run_ = 0;
    // A change of key in mid-song darkens and silences what was really played: the shift each
    // key of the step on show was lit with, and the one the notes of lastNoteStep started with.
    LitKeyShifts litShifts_;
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
