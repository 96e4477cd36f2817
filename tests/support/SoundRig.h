#pragma once

#include <string>
#include <vector>

#include "platform/Clock.h"
#include "sound/MidiOut.h"
#include "sound/RecordingMidiBackend.h"
#include "sound/RecordingToneOut.h"
#include "support/MidiTraffic.h"

namespace rollavox::testing {

// What a test hears: a MIDI port on the recording backend and a recording speaker tone, their
// times read from the test's clock when it has one. A fixture derives from it and uses them as
// its own members.
struct SoundRig {
    explicit SoundRig(const MonotonicClock* clock = nullptr) : backend(clock), tone(clock) {}

    // The port opened on the built-in synthesizer, what the opening sent forgotten.
    void OpenPort() {
        midi.OpenMidiPort(kBuiltInSynthDevice);
        backend.ClearEvents();
    }

    // The speaker's calls in order, as "start 440" and "stop".
    Lines Tones() const {
        Lines tones;
        for (const auto& call : tone.calls()) {
            tones.push_back(call.kind == RecordingToneOut::Kind::Stop
                                ? "stop"
                                : "start " + std::to_string(static_cast<int>(call.frequencyHz)));
        }
        return tones;
    }

    RecordingMidiBackend backend;
    MidiOut midi{backend};
    RecordingToneOut tone;
};

}  // namespace rollavox::testing
