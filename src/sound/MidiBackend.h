#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"

namespace rollavox {

// Device id of the built-in synthesizer, listed as "MIDI Mapper".
inline constexpr int kBuiltInSynthDevice = -1;

// Where MIDI output goes: the built-in synthesizer (device -1) or one of the external output
// ports (devices 0..n-1). Every call returns a result code of midi_result.
class MidiBackend {
  public:
    virtual ~MidiBackend() = default;

    // The external output ports by name, in device-id order.
    virtual std::vector<std::string> OutputPortNames() = 0;

    // Opens one device, closing any device held before. For a port, portName is the name it
    // was listed under; a port that vanished or moved answers kBadDeviceId.
    virtual int Open(int deviceId, std::string_view portName) = 0;
    virtual int Close() = 0;

    // A packed short message: status, data 1 and data 2 in the low three bytes.
    virtual int SendShort(std::uint32_t message) = 0;
    // The same, sent during a step: `due` is when the step fell due on the monotonic clock. An
    // output that can place a message on its own sound clock plays it a fixed latency after
    // that time; the others send it at once.
    virtual int SendShortAt(std::uint32_t message, Nanoseconds /*due*/) {
        return SendShort(message);
    }
    // Timed notes follow within a step or two: an output whose sound sleeps in silence wakes
    // now, so that opening it does not hold up the first of them.
    virtual void ExpectNotes() {}
    // A complete system-exclusive message, F0 ... F7. The bytes are copied or fully used
    // before the call returns.
    virtual int SendLong(std::span<const std::uint8_t> message) = 0;
    // Silences the device: a note-off for every note and all-sound-off on all 16 channels.
    virtual int Reset() = 0;

    // Scales the built-in synthesizer's loudness: 1 is its normal level, 0 silence. It holds
    // for every later opening of the synthesizer too; external ports play as they are.
    virtual void SetSynthVolume(double scale) = 0;
};

}  // namespace rollavox
