#include "songmaker/Metronome.h"

namespace rollavox {

Metronome::Metronome(MetronomeParts parts) : parts_(parts), clock_(parts.time, parts.timer) {
    clock_.SetTickHandler([this](StepMode, int passedOver) { Tick(passedOver); });
}

Nanoseconds Metronome::Start(const SongShape& shape) {
    shape_ = shape;
    step_ = 1 - SongShape::kStepsPerBar;  // the first tick is the count-in's first beat
    clock_.SetIntervalMs(shape.StepMs());
    if (!parts_.state.pcSpeakerMode) {
        parts_.midi.ExpectNotes();
    }
    const Nanoseconds now = parts_.time.Now();
    clock_.Start(StepMode::Accompaniment);
    return now + shape.Step() * (SongShape::kStepsPerBar + 1);
}

void Metronome::Stop() {
    clock_.Stop();
}

// After a hold-up the clicks go on from where the song is now, not from where they stopped.
void Metronome::Tick(int stepsPassedOver) {
    step_ += stepsPassedOver;
    const int step = step_++;
    if (step > shape_.Steps()) {
        Stop();
    } else {
        // Steps are counted from 1, the count-in's from -15: both start a beat every fourth step.
        const int sinceBar = (step - 1 + SongShape::kStepsPerBar) % SongShape::kStepsPerBar;
        if (sinceBar % SongShape::kStepsPerBeat == 0) {
            Click(sinceBar == 0);
        }
    }
    if (onStep_) {
        onStep_(step);
    }
}

void Metronome::Click(bool barStart) {
    if (parts_.state.pcSpeakerMode) {
        parts_.tone.PlayTone(static_cast<float>(barStart ? kBarToneHz : kBeatToneHz), kToneMs);
    } else {
        parts_.midi.StrikeDrum(barStart ? kBarDrum : kBeatDrum,
                               barStart ? kBarVelocity : kBeatVelocity);
    }
}

}  // namespace rollavox
