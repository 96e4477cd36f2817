#pragma once

#include <array>
#include <optional>

#include "sound/MidiOut.h"

namespace rollavox {

// The sliders of the settings window, left to right: the note velocity, four channel
// controllers, and the built-in synthesizer's master volume.
enum class Slider { Vol, Mod, Pitch, Rev, Cho, Synth };
inline constexpr int kSliderCount = 6;
inline constexpr int kSliderMax = 127;

// Where the instrument list and the sliders show what the program set.
class SoundControlsView {
  public:
    virtual ~SoundControlsView() = default;
    // Shows the entry selected without reporting the selection back.
    virtual void ShowSelectedInstrument(int index) = 0;
    // Moves the slider without reporting the move back.
    virtual void ShowSliderValue(Slider slider, int value) = 0;
};

// The instrument, the channel and the slider values of the settings window, and the messages
// that choosing them sends.
class SoundControls {
  public:
    static constexpr int kPitchCentre = 64;
    // The master volume at which the built-in synthesizer plays at its normal level; the top of
    // the slider is a little louder.
    static constexpr int kSynthVolumeNormal = 100;

    SoundControls(MidiOut& midi, SoundControlsView& view) : midi_(midi), view_(view) {}

    // Every selection sends its program change, also one of the entry already selected.
    void SelectInstrument(int index);
    // The selected entry's program change; nothing while no entry is selected.
    void ResendInstrument();
    std::optional<int> selectedInstrument() const { return selected_; }

    // Vol sets the velocity of the next note-ons; the others send their message. A slider
    // set to the value it already has sends nothing.
    void MoveSlider(Slider slider, int value);
    int sliderValue(Slider slider) const { return values_[static_cast<int>(slider)]; }
    // Mod 0, Pitch 64, Rev 0, Cho 0.
    void ResetChannelSliders();
    // The channel sliders and Vol 127. The master volume is the user's own and stays.
    void ResetAllSliders();

    // The built-in synthesizer's master volume, 0..127; kSynthVolumeNormal is its normal level.
    // A value out of range is held to the range.
    int synthVolume() const { return sliderValue(Slider::Synth); }
    void SetSynthVolume(int level);

    void SelectChannel(int channel);

  private:
    void Send(Slider slider, int value);

    MidiOut& midi_;
    SoundControlsView& view_;
    std::optional<int> selected_;
    std::array<int, kSliderCount> values_{kSliderMax, 0, kPitchCentre, 0, 0, kSynthVolumeNormal};
};

}  // namespace rollavox
