/*
 * Turns the transport's clicks into calls on the step clock, the sound outputs, the keys and the
 * lyrics. ShowSituation changes situation_ and the labels together, so the two agree. Pausing
 * leaves currentStep alone, so playing goes on from there, while a reset puts step, shift and last
 * note back to 0.
 */
#include "playback/Transport.h"

namespace rollavox {

Transport::Transport(TransportParts parts) : parts_(std::move(parts)) {
    parts_.labels.ShowEnabledLabels(EnabledLabels(situation_));
}

void Transport::ShowSituation(TransportSituation situation) {
    situation_ = situation;
    parts_.labels.ShowEnabledLabels(EnabledLabels(situation));
}

void Transport::StopAllTimers() {
    parts_.clock.Stop();
    if (parts_.cancelPendingResume) {
        parts_.cancelPendingResume();
    }
}

void Transport::StopToneOnSpeakerFamily() {
    if (parts_.os.WindowsPlatform() == OsVersion::kSpeakerFamily) {
        parts_.tone.StopTone();
    }
}

void Transport::PlayClicked() {
    parts_.clock.Start(parts_.state.pcSpeakerMode ? StepMode::SpkRythm : StepMode::Rythm);
    ShowSituation(TransportSituation::Playing);
    if (parts_.roll.WordsLine(0).empty()) {
        parts_.lyrics.HighlightWordsLine(1);
    }
}

void Transport::MelodyClicked() {
    // Step 0 or 1 counts as not yet begun and jumps to the intro step; from step 2 on the melody
    // continues where the song stands.
    if (parts_.state.currentStep < 2) {
        parts_.state.currentStep = parts_.roll.SongIntroStep();
        parts_.lyrics.HighlightWordsLine(1);
    }
    ShowSituation(TransportSituation::Playing);
    parts_.clock.Start(parts_.state.pcSpeakerMode ? StepMode::PCSpk : StepMode::Melody);
}

void Transport::PauseClicked() {
    StopToneOnSpeakerFamily();
    parts_.midi.AllNotesOff();
    StopAllTimers();
    ShowSituation(TransportSituation::Paused);
    parts_.keys.UnlightAllKeys();
}

void Transport::ResetClicked() {
    // The run ends before the step and the shift it works with are set back below.
    StopAllTimers();
    ShowSituation(TransportSituation::Idle);
    parts_.lyrics.ShowIdleText();
    parts_.state.currentStep = 0;
    parts_.state.transpose = 0;
    if (parts_.clearTransposition) {
        parts_.clearTransposition();
    }
    parts_.state.lastNoteStep = 0;
    parts_.keys.UnlightAllKeys();
    parts_.midi.AllNotesOff();
    StopToneOnSpeakerFamily();
}

void Transport::SongFinished() {
    if (parts_.cancelPendingResume) {
        parts_.cancelPendingResume();
    }
    ShowSituation(TransportSituation::Idle);
}

}  // namespace rollavox
