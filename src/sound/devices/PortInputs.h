#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "sound/MidiInput.h"

class RtMidiIn;

namespace rollavox {

// The external MIDI input ports: every port of every MIDI system RtMidi was built with that
// works here (ALSA sequencer, JACK), in that order, but for the program's own. No system, no
// server or no port at all is simply an empty list.
class PortInputs final : public MidiInputPorts {
  public:
    PortInputs();
    ~PortInputs() override;
    PortInputs(const PortInputs&) = delete;
    PortInputs& operator=(const PortInputs&) = delete;

    std::vector<std::string> Names() override;
    bool Open(std::string_view name, Deliver deliver) override;
    void Close() override;

  private:
    struct OpenInput;

    std::unique_ptr<OpenInput> open_;
};

}  // namespace rollavox
