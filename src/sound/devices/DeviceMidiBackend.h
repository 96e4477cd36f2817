#pragma once

#include <utility>

#include "sound/MidiBackend.h"
#include "sound/devices/PortOutputs.h"
#include "sound/devices/SynthOutput.h"

namespace rollavox {

// The MIDI backend of the real program: device -1 is the built-in synthesizer, devices
// 0..n-1 the external output ports. At most one of them is open at a time.
class DeviceMidiBackend final : public MidiBackend {
  public:
    explicit DeviceMidiBackend(SynthOptions synthOptions = {}) : synth_(std::move(synthOptions)) {}

    std::vector<std::string> OutputPortNames() override { return ports_.Names(); }
    int Open(int deviceId, std::string_view portName) override;
    int Close() override;
    int SendShort(std::uint32_t message) override;
    // On the synthesizer's sound clock, or a JACK port's frames; other ports send it at once.
    int SendShortAt(std::uint32_t message, Nanoseconds due) override;
    void ExpectNotes() override { synth_.ExpectNotes(); }
    int SendLong(std::span<const std::uint8_t> message) override;
    int Reset() override;
    // Goes to the synthesizer whichever output is open, so it holds when the synthesizer opens.
    void SetSynthVolume(double scale) override { synth_.SetVolume(scale); }

    const SynthOutput& synth() const { return synth_; }

  private:
    // Hands the call to whichever output is open; with none open the ports answer, as
    // closed, kInvalidHandle.
    template <typename Call>
    int Route(Call call) {
        return synth_.isOpen() ? call(synth_) : call(ports_);
    }

    SynthOutput synth_;
    PortOutputs ports_;
};

}  // namespace rollavox
