#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rollavox {

class RtMidiClient;

// The external MIDI output ports (devices 0..n-1): every port of every MIDI system RtMidi was
// built with that works here (ALSA sequencer, JACK), in that order, but for the program's own.
// No system, no server or no port at all is simply an empty list. Every call answers a
// midi_result code.
class PortOutputs {
  public:
    PortOutputs();
    ~PortOutputs();
    PortOutputs(const PortOutputs&) = delete;
    PortOutputs& operator=(const PortOutputs&) = delete;

    // Asks the systems afresh on every call, so a port plugged in since shows up.
    std::vector<std::string> Names();
    // name is the one deviceId was listed under (empty: not checked). A port that has gone,
    // or whose place in the list now holds another, answers kBadDeviceId.
    int Open(int deviceId, std::string_view name);
    int Close();
    int SendShort(std::uint32_t message);
    int SendLong(std::span<const std::uint8_t> message);
    int Reset();

    bool isOpen() const { return open_ != nullptr; }

  private:
    std::unique_ptr<RtMidiClient> open_;
};

}  // namespace rollavox
