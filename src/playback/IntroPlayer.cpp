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
    for (int k = 1;; ++k) {
        Pump();
        const int code = intro_.StepNoteCode(step, k);
        if (code == -1) {
            return;
        }
        if (code < 100) {
            midi_.NoteOff(code);
        }
    }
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
    for (int k = 1;; ++k) {
        Pump();
        const int code = intro_.StepNoteCode(state_.currentStep, k);
        if (code == -1) {
            break;
        }
        midi_.NoteOn(code % 100);
    }
    if (state_.currentStep == kLastStep) {
        state_.currentStep = 0;
    }
    inTick_ = false;
}

}  // namespace rollavox
