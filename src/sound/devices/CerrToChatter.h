#pragma once

#include <RtMidi.h>

#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

#include "sound/devices/SoundLibraries.h"

namespace rollavox::sound_libraries {

// RtMidi prints what goes wrong while it builds a client (no JACK server, no ALSA sequencer)
// to std::cerr, before an error callback can be set. Clients are built on the user-interface
// thread, the one thread that writes to std::cerr.
class CerrToChatter {
  public:
    CerrToChatter() : saved_(std::cerr.rdbuf(captured_.rdbuf())) {}
    ~CerrToChatter() {
        std::cerr.rdbuf(saved_);
        if (const std::string text = captured_.str(); !text.empty()) {
            Chatter("rtmidi", Trimmed(text));
        }
    }
    CerrToChatter(const CerrToChatter&) = delete;
    CerrToChatter& operator=(const CerrToChatter&) = delete;

  private:
    static std::string_view Trimmed(std::string_view text) {
        const auto first = text.find_first_not_of(" \n");
        const auto last = text.find_last_not_of(" \n");
        return first == std::string_view::npos ? std::string_view{}
                                               : text.substr(first, last - first + 1);
    }

    std::ostringstream captured_;
    std::streambuf* saved_;
};

// An RtMidi input or output client of one API, its complaints meanwhile sent to the chatter;
// null when the API does not work here (no ALSA sequencer device, for one), RtMidi having said
// why already.
template <typename Client>
std::unique_ptr<Client> MakeRtMidiClient(RtMidi::Api api, const std::string& name) {
    Prepare();
    const CerrToChatter quiet;
    try {
        return std::make_unique<Client>(api, name);
    } catch (const RtMidiError&) {
        return nullptr;
    }
}

}  // namespace rollavox::sound_libraries
