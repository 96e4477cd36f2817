#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"

namespace rollavox {

class PortClient;

// The external MIDI output ports (devices 0..n-1): every port of every MIDI system RtMidi was
// built with that works here (ALSA sequencer, JACK), in that order, but for the program's own.
// JACK's are reached through a client of the program's own, the others through RtMidi.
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
    // A step's message, due at `due`: on JACK a fixed latency after that time, elsewhere at once.
    int SendShortAt(std::uint32_t message, Nanoseconds due);
    int SendLong(std::span<const std::uint8_t> message);
    int Reset();

    bool isOpen() const { return open_ != nullptr; }

  private:
    std::unique_ptr<PortClient> open_;
};

}  // namespace rollavox
