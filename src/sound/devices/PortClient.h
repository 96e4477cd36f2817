#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"

namespace rollavox {

// The program's name among the clients of a MIDI system, for its output and its input alike.
inline constexpr const char* kMidiClientName = "Rollavox";

// A port of the program's own client (its output, its input), named as the port lists name it:
// never offered, since the program would hear what it sends or send to where it listens.
bool IsOwnPort(std::string_view name);

// One client of one MIDI system that lists that system's output ports and sends to one of them.
class PortClient {
  public:
    virtual ~PortClient() = default;

    virtual std::vector<std::string> PortNames() = 0;
    // Connects to the output port at index; false when that failed.
    virtual bool OpenPort(unsigned int index) = 0;
    // kOk, or kError when the system reported a failure or its server has gone.
    virtual int Send(std::span<const std::uint8_t> bytes) = 0;
    // The same, sent during a step that fell due at `due` on the monotonic clock. A system that
    // can place a message within its own period plays it a fixed latency after that time; the
    // others send it at once.
    virtual int SendAt(std::span<const std::uint8_t> bytes, Nanoseconds /*due*/) {
        return Send(bytes);
    }
};

}  // namespace rollavox
