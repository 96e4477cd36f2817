#pragma once

#include <string>
#include <vector>

#include "sound/MidiMessage.h"
#include "sound/RecordingMidiBackend.h"

namespace rollavox::testing {

// What reached the port, in order: "reset" for a port reset, every message as "B0 01 7F".
inline std::vector<std::string> Traffic(const RecordingMidiBackend& backend) {
    std::vector<std::string> traffic;
    for (const auto& event : backend.events()) {
        switch (event.kind) {
            case RecordingMidiBackend::Kind::Reset:
                traffic.push_back("reset");
                break;
            case RecordingMidiBackend::Kind::Short:
            case RecordingMidiBackend::Kind::Long:
                traffic.push_back(HexBytes(event.bytes));
                break;
            case RecordingMidiBackend::Kind::Open:
            case RecordingMidiBackend::Kind::Close:
                break;
        }
    }
    return traffic;
}

using Lines = std::vector<std::string>;

}  // namespace rollavox::testing
