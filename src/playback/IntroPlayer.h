#pragma once

#include "platform/Clock.h"
#include "playback/PlaybackState.h"
#include "playback/SongRoll.h"
#include "sound/MidiOut.h"

namespace rollavox {

// The start screen's tune: the Intro roll, one step a tick, steps 1 to 129 over and over. It
// plays code mod 100 without transposition, and ends the notes of the previous note step when a
// step with notes begins; codes of 100 or more are never ended by it.
class IntroPlayer {
  public:
    static constexpr int kLastStep = 129;

    IntroPlayer(SongRoll& intro, PlaybackState& state, MidiOut& midi, EventPump pumpEvents)
        : intro_(intro), state_(state), midi_(midi), pumpEvents_(std::move(pumpEvents)) {}

    void Tick();
    // Counts the ticks while the cursor animation runs; true on the ticks where the pointer
    // switches between the arrow with hourglass and the hourglass (every tenth, from the first).
    bool CountPointerTick(bool animationRunning);

  private:
    bool IntroStepHasNotes(int step) { return intro_.StepNoteCode(step, 1) != SongRoll::kAbsent; }
    void StopIntroStepNotes();
    // The intro's step goes on whatever the window events did meanwhile.
    bool Pump() {
        if (pumpEvents_) {
            pumpEvents_();
        }
        return true;
    }

    SongRoll& intro_;
    PlaybackState& state_;
    MidiOut& midi_;
    EventPump pumpEvents_;
    int introTicks_ = 0;
    bool inTick_ = false;
};

}  // namespace rollavox
