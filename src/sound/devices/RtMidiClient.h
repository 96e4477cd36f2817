#pragma once

#include <RtMidi.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rollavox {

class JackServerWatch;

// The program's name among the clients of a MIDI system, for its output and its input alike.
inline constexpr const char* kRtMidiClientName = "Rollavox";

// A port of the program's own client (its output, its input), named as RtMidi lists it: never
// offered, since the program would hear what it sends or send to where it listens.
bool IsOwnPort(std::string_view name);

// One RtMidi output client of one MIDI API. RtMidi's complaints go to the sound library
// chatter rather than std::cerr, and its errors become result codes instead of exceptions.
class RtMidiClient {
  public:
    // Null when the API does not work here (no ALSA sequencer device, for one).
    static std::unique_ptr<RtMidiClient> Create(RtMidi::Api api);

    ~RtMidiClient();
    RtMidiClient(const RtMidiClient&) = delete;
    RtMidiClient& operator=(const RtMidiClient&) = delete;

    std::vector<std::string> PortNames();
    // Connects to the output port at index; false when that failed.
    bool OpenPort(unsigned int index);
    // kOk, or kError when RtMidi reported a failure or the JACK server has gone.
    int Send(std::span<const std::uint8_t> bytes);

  private:
    explicit RtMidiClient(std::unique_ptr<RtMidiOut> out);
    static void OnError(RtMidiError::Type type, const std::string& text, void* client);

    std::unique_ptr<RtMidiOut> out_;
    bool failed_ = false;
    bool portOpened_ = false;
    std::unique_ptr<JackServerWatch> serverWatch_;
};

}  // namespace rollavox
