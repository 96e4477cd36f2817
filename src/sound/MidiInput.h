#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rollavox {

// A key of a MIDI keyboard pressed (started) or let go.
struct InputNote {
    int note = 0;
    bool started = false;
    bool operator==(const InputNote&) const = default;
};

// One whole message as an input port hands it: a note-on starts its note, a note-off or a
// note-on of velocity 0 ends it, on any channel. Everything else (controllers, system messages,
// a message cut short or without its status byte) is nothing.
std::optional<InputNote> DecodeInputNote(std::span<const std::uint8_t> message);

// The MIDI input ports of the machine, one of them open at a time.
class MidiInputPorts {
  public:
    // Called on a thread of the port's own, never the user-interface thread.
    using Deliver = std::function<void(InputNote)>;

    virtual ~MidiInputPorts() = default;
    // Asks afresh on every call, so a keyboard plugged in since shows up.
    virtual std::vector<std::string> Names() = 0;
    // Opens the port listed under that name, closing the one open before; false when it is
    // not listed now or could not be opened. deliver is called until Close or the next Open.
    virtual bool Open(std::string_view name, Deliver deliver) = 0;
    // Once it returns, deliver is not called again.
    virtual void Close() = 0;
};

}  // namespace rollavox
