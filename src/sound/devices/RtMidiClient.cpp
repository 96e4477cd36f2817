#include "sound/devices/RtMidiClient.h"

#include <chrono>
#include <thread>

#include "sound/MidiResult.h"
#include "sound/devices/CerrToChatter.h"
#include "sound/devices/JackServerWatch.h"
#include "sound/devices/SoundLibraries.h"

namespace rollavox {
namespace {

constexpr const char* kPortName = "MIDI out";
// RtMidi 5.0 frees a JACK client's ring buffer before it closes the client, while a process
// cycle that began before the port was closed may still be reading it. A cycle's callback
// takes microseconds; this is time enough for it to finish.
constexpr std::chrono::milliseconds kJackCycleGrace{20};

}  // namespace

bool IsOwnPort(std::string_view name) {
    // JACK names a second client of the same name "Rollavox-01"; ALSA and JACK both put the
    // client's name before a colon.
    const std::string_view client = kRtMidiClientName;
    return name.starts_with(client) && name.size() > client.size() &&
           (name[client.size()] == ':' || name[client.size()] == '-');
}

std::unique_ptr<RtMidiClient> RtMidiClient::Create(RtMidi::Api api) {
    auto out = sound_libraries::MakeRtMidiClient<RtMidiOut>(api, kRtMidiClientName);
    if (!out) {
        return nullptr;
    }
    return std::unique_ptr<RtMidiClient>(new RtMidiClient(std::move(out)));
}

RtMidiClient::RtMidiClient(std::unique_ptr<RtMidiOut> out) : out_(std::move(out)) {
    out_->setErrorCallback(&RtMidiClient::OnError, this);
}

RtMidiClient::~RtMidiClient() {
    if (portOpened_ && out_->getCurrentApi() == RtMidi::UNIX_JACK) {
        out_->closePort();
        std::this_thread::sleep_for(kJackCycleGrace);
    }
}

void RtMidiClient::OnError(RtMidiError::Type /*type*/, const std::string& text, void* client) {
    static_cast<RtMidiClient*>(client)->failed_ = true;
    sound_libraries::Chatter("rtmidi", text);
}

std::vector<std::string> RtMidiClient::PortNames() {
    std::vector<std::string> names;
    const unsigned int count = out_->getPortCount();
    for (unsigned int index = 0; index < count; ++index) {
        names.push_back(out_->getPortName(index));
    }
    return names;
}

bool RtMidiClient::OpenPort(unsigned int index) {
    failed_ = false;
    if (out_->getCurrentApi() == RtMidi::UNIX_JACK) {
        serverWatch_ = std::make_unique<JackServerWatch>();
    }
    out_->openPort(index, kPortName);
    portOpened_ = out_->isPortOpen();
    return portOpened_ && !failed_;
}

int RtMidiClient::Send(std::span<const std::uint8_t> bytes) {
    // Once the JACK server has gone, RtMidi 5.0 waits without end for room in its queue.
    if (serverWatch_ && serverWatch_->serverGone()) {
        return midi_result::kError;
    }
    failed_ = false;
    out_->sendMessage(bytes.data(), bytes.size());
    return failed_ ? midi_result::kError : midi_result::kOk;
}

}  // namespace rollavox
