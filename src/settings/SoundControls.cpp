/*
 * Keeps the chosen instrument and the slider values and turns each change into a call on MidiOut.
 * A change is stored first, then shown in the view, then sent, so whoever hears of it from the
 * view reads the new value. The resets and the channel change go through the same methods as the
 * user's moves.
 */
#include "settings/SoundControls.h"

#include <algorithm>

namespace rollavox {
namespace {

constexpr int kModulation = 1;
constexpr int kReverb = 91;
constexpr int kChorus = 93;

}  // namespace

void SoundControls::SelectInstrument(int index) {
    selected_ = index;
    view_.ShowSelectedInstrument(index);
    ResendInstrument();
}

void SoundControls::ResendInstrument() {
    if (selected_) {
        midi_.SendProgramChange(*selected_, midi_.midiChannel());
    }
}

void SoundControls::MoveSlider(Slider slider, int value) {
    int& held = values_[static_cast<int>(slider)];
    // Stopping here also ends any echo from the view.
    if (held == value) {
        return;
    }
    held = value;
    view_.ShowSliderValue(slider, value);
    Send(slider, value);
}

void SoundControls::Send(Slider slider, int value) {
    const int channel = midi_.midiChannel();
    switch (slider) {
        case Slider::Vol:
            midi_.SetNoteVelocity(value);
            break;
        case Slider::Mod:
            midi_.SendControlChange(kModulation, value, channel);
            break;
        // The centre 64 gives 64 * 128 = 8192, the middle of the bend range.
        case Slider::Pitch:
            // The slider gives the bend's high seven bits; the low ones stay 0.
            midi_.SendPitchBend(0, value, channel);
            break;
        case Slider::Rev:
            midi_.SendControlChange(kReverb, value, channel);
            break;
        case Slider::Cho:
            midi_.SendControlChange(kChorus, value, channel);
            break;
        case Slider::Synth:
            // The cast comes first to keep the fraction: 50 gives 0.5, 127 gives 1.27.
            midi_.SetSynthVolume(static_cast<double>(value) / kSynthVolumeNormal);
            break;
    }
}

void SoundControls::ResetChannelSliders() {
    MoveSlider(Slider::Mod, 0);
    MoveSlider(Slider::Pitch, kPitchCentre);
    MoveSlider(Slider::Rev, 0);
    MoveSlider(Slider::Cho, 0);
}

void SoundControls::ResetAllSliders() {
    ResetChannelSliders();
    MoveSlider(Slider::Vol, kSliderMax);
}

void SoundControls::SetSynthVolume(int level) {
    MoveSlider(Slider::Synth, std::clamp(level, 0, kSliderMax));
}

void SoundControls::SelectChannel(int channel) {
    // Goes first, because the messages below are addressed to midiChannel().
    midi_.SetMidiChannel(channel);
    ResendInstrument();
    ResetChannelSliders();
}

}  // namespace rollavox
