#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "sound/MidiInput.h"

namespace rollavox::testing {

// Input ports by name, one open at a time, whose notes the test plays.
class FakeMidiInputPorts final : public MidiInputPorts {
  public:
    std::vector<std::string> Names() override { return names; }
    bool Open(std::string_view name, Deliver given) override {
        Close();
        if (std::find(names.begin(), names.end(), name) == names.end() || name == failing) {
            return false;
        }
        open = name;
        deliver = std::move(given);
        return true;
    }
    void Close() override {
        open.clear();
        deliver = nullptr;
    }

    // The note as the open port hands it over: on a thread of its own.
    void Play(InputNote note) {
        std::thread port([this, note] { deliver(note); });
        port.join();
    }

    std::vector<std::string> names;
    std::string failing;  // listed, but will not open
    std::string open;     // empty: none
    Deliver deliver;
};

}  // namespace rollavox::testing
