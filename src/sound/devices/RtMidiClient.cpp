/*
 * Wraps one RtMidi output and turns its error callback into return values. OpenPort and Send each
 * clear failed_, make the RtMidi call, then read what the callback left there, so overlapping
 * calls could wipe or pick up each other's failure.
 */
#include "sound/devices/RtMidiClient.h"

#include "sound/MidiResult.h"
#include "sound/devices/CerrToChatter.h"
#include "sound/devices/SoundLibraries.h"

namespace rollavox {
namespace {

constexpr const char* kPortName = "MIDI out";

}  // namespace

std::unique_ptr<RtMidiClient> RtMidiClient::Create(RtMidi::Api api) {
    auto out = sound_libraries::MakeRtMidiClient<RtMidiOut>(api, kMidiClientName);
    if (!out) {
        return nullptr;
    }
    return std::unique_ptr<RtMidiClient>(new RtMidiClient(std::move(out)));
}

RtMidiClient::RtMidiClient(std::unique_ptr<RtMidiOut> out) : out_(std::move(out)) {
    // With a callback set, RtMidi reports errors through it instead of throwing. It keeps this raw
    // pointer, so the object must stay at its address.
    out_->setErrorCallback(&RtMidiClient::OnError, this);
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
    // An error left from listing the ports must not count against this open.
    failed_ = false;
    out_->openPort(index, kPortName);
    return out_->isPortOpen() && !failed_;
}

int RtMidiClient::Send(std::span<const std::uint8_t> bytes) {
    failed_ = false;
    out_->sendMessage(bytes.data(), bytes.size());
    return failed_ ? midi_result::kError : midi_result::kOk;
}

}  // namespace rollavox
