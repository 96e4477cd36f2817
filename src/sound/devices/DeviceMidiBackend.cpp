/*
 * Directs MIDI calls to the built-in synthesizer or the external ports. Open chooses by device id;
 * afterwards Route goes by whether the synthesizer is open, so no separate note of the chosen
 * device is kept.
 */
#include "sound/devices/DeviceMidiBackend.h"

namespace rollavox {

int DeviceMidiBackend::Open(int deviceId, std::string_view portName) {
    // Must come first: a synthesizer left open would go on receiving Route's calls after a port
    // opens.
    Close();
    if (deviceId == kBuiltInSynthDevice) {
        return synth_.Open();
    }
    return ports_.Open(deviceId, portName);
}

int DeviceMidiBackend::Close() {
    return Route([](auto& output) { return output.Close(); });
}

int DeviceMidiBackend::SendShort(std::uint32_t message) {
    return Route([message](auto& output) { return output.SendShort(message); });
}

int DeviceMidiBackend::SendShortAt(std::uint32_t message, Nanoseconds due) {
    return Route([message, due](auto& output) { return output.SendShortAt(message, due); });
}

int DeviceMidiBackend::SendLong(std::span<const std::uint8_t> message) {
    return Route([message](auto& output) { return output.SendLong(message); });
}

int DeviceMidiBackend::Reset() {
    return Route([](auto& output) { return output.Reset(); });
}

}  // namespace rollavox
