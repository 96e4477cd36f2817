#include "songmaker/SongMaking.h"

namespace rollavox {

SongMaking::SongMaking(Metronome& metronome, const MonotonicClock& time)
    : metronome_(metronome), time_(time) {
    metronome_.SetStepHandler([this](int step) { OnStep(step); });
}

bool SongMaking::SetShape(SongShape shape) {
    if (recording_.passes() > 0) {
        return false;
    }
    recording_ = SongRecording(SongShape::Of(shape.beatsPerMinute, shape.bars));
    return true;
}

void SongMaking::Record() {
    if (stage_ == MakingStage::CountingIn || stage_ == MakingStage::Recording) {
        return;
    }
    recording_.BeginPass(metronome_.Start(recording_.shape()));
    stage_ = MakingStage::CountingIn;
    Changed();
}

void SongMaking::StopRecording() {
    if (stage_ != MakingStage::CountingIn && stage_ != MakingStage::Recording) {
        return;
    }
    metronome_.Stop();
    recording_.EndPass(time_.Now());
    stage_ = MakingStage::Recorded;
    Changed();
}

void SongMaking::Undo() {
    if (stage_ == MakingStage::CountingIn || stage_ == MakingStage::Recording) {
        metronome_.Stop();
    }
    recording_.Undo();
    stage_ = recording_.passes() > 0 ? MakingStage::Recorded : MakingStage::Setting;
    Changed();
}

void SongMaking::Press(int pitch, int velocity, NoteSource source) {
    // Notes of the count-in are recorded too: one played a little early lands on step 1.
    recording_.Press(time_.Now(), pitch, velocity, source);
}

void SongMaking::Release(int pitch, NoteSource source) {
    recording_.Release(time_.Now(), pitch, source);
}

void SongMaking::OnStep(int step) {
    if (step == 1) {
        stage_ = MakingStage::Recording;
        Changed();
    } else if (step > recording_.shape().Steps()) {
        StopRecording();
    }
}

std::string SongMaking::NextStep() const {
    switch (stage_) {
        case MakingStage::Setting:
            return "Set the title, tempo and length, then press RECORD and play after the "
                   "count-in.";
        case MakingStage::CountingIn:
            return "Listen to the count-in bar, then play from its next beat.";
        case MakingStage::Recording:
            return "Recording: play with the clicks, or press STOP.";
        case MakingStage::Recorded:
            if (words_.lines().empty()) {
                return "RECORD again to add a layer, or type the words, one line for each sung "
                       "line.";
            }
            if (const auto problem = words_.Problem()) {
                return *problem;
            }
            return "RECORD again to add a layer, or mark the melody pass.";
    }
    return {};
}

void SongMaking::Changed() const {
    if (onChange_) {
        onChange_();
    }
}

}  // namespace rollavox
