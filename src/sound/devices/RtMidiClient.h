#pragma once

#include <RtMidi.h>

#include <memory>

#include "sound/devices/PortClient.h"

namespace rollavox {

// One RtMidi output client of one MIDI API (the ALSA sequencer; JACK has a client of the
// program's own). RtMidi's complaints go to the sound library chatter rather than std::cerr, and
// its errors become result codes instead of exceptions.
class RtMidiClient final : public PortClient {
  public:
    // Null when the API does not work here (no ALSA sequencer device, for one).
    static std::unique_ptr<RtMidiClient> Create(RtMidi::Api api);

    RtMidiClient(const RtMidiClient&) = delete;
    RtMidiClient& operator=(const RtMidiClient&) = delete;

    std::vector<std::string> PortNames() override;
    bool OpenPort(unsigned int index) override;
    int Send(std::span<const std::uint8_t> bytes) override;

  private:
    explicit RtMidiClient(std::unique_ptr<RtMidiOut> out);
    static void OnError(RtMidiError::Type type, const std::string& text, void* client);

    std::unique_ptr<RtMidiOut> out_;
    bool failed_ = false;
};

}  // namespace rollavox
