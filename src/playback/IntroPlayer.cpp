#include "playback/IntroPlayer.h"

namespace rollavox {

bool IntroPlayer::CountPointerTick(bool animationRunning) {
    if (!animationRunning) {
        return false;
    }
    ++introTicks_;
    const bool switchPointer = introTicks_ == 1;
    if (introTicks_ == 10) {
        introTicks_ = 0;
    }
    return switchPointer;
}

void IntroPlayer::StopIntroStepNotes() {
    const int step = state_.lastNoteStep;
    if (step == 0) {
        return;
    }
    // Only notes of one step are ended; longer ones ring on.
    intro_.ReadStepNotes(
        step, [this] { return Pump(); },
        [this](int, int code) {
            if (LengthOfCode(code) == 1) {
                midi_.NoteOff(NoteOfCode(code));
            }
        });
}

void IntroPlayer::Tick() {
    // A tick that falls due while the previous one still reads its step is skipped.
    if (inTick_) {
        return;
    }
    inTick_ = true;
    state_.currentStep += 1;
    if (IntroStepHasNotes(state_.currentStep)) {
        StopIntroStepNotes();
        state_.lastNoteStep = state_.currentStep;
    }
    intro_.ReadStepNotes(
        state_.currentStep, [this] { return Pump(); },
        [this](int, int code) { midi_.NoteOn(NoteOfCode(code)); });
    if (state_.currentStep == kLastStep) {
        state_.currentStep = 0;
    }
    inTick_ = false;
}

}  // namespace rollavox
