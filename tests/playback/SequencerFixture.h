#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playback/StepSequencer.h"
#include "sound/MidiMessage.h"
#include "sound/RecordingMidiBackend.h"
#include "sound/RecordingToneOut.h"
#include "support/FakeTime.h"
#include "support/FakeViews.h"
#include "support/TempFolder.h"

namespace rollavox::testing {

// A sequencer wired to recording outputs, fake views and a clock the test drives.
class SequencerFixture : public ::testing::Test {
  protected:
    SequencerFixture() {
        midi.OpenMidiPort(kBuiltInSynthDevice);
        backend.ClearEvents();
        clock.SetTickHandler([this](StepMode mode) { sequencer.Tick(mode); });
    }

    void OpenRoll(const std::string& text) {
        roll.SetSongPath(folder.Write("song.rvx", text));
        state.currentStep = 0;
        state.lastNoteStep = 0;
        sequencer.ApplySongTempo();
    }
    void Start(StepMode mode) { clock.Start(mode); }
    void RunUntil(long long ms) { AdvanceTo(time, {&stepTimer, &tailTimer}, milliseconds(ms)); }

    // Note messages as "250 on 60" / "500 off 60", with the time since the start in ms.
    std::vector<std::string> Notes() const {
        std::vector<std::string> notes;
        for (const auto& event : backend.events()) {
            if (event.kind != RecordingMidiBackend::Kind::Short) {
                continue;
            }
            const int kind = event.bytes[0] & 0xF0;
            if (kind != 0x80 && kind != 0x90) {
                continue;
            }
            const auto ms = std::chrono::duration_cast<milliseconds>(event.time).count();
            notes.push_back(std::to_string(ms) + (kind == 0x90 ? " on " : " off ") +
                            std::to_string(event.bytes[1]));
        }
        return notes;
    }

    TempFolder folder;
    ProfileStore store;
    SongRoll roll{store};
    PlaybackState state;
    FakeClock time;
    FakeTimer stepTimer;
    FakeTimer tailTimer;
    RecordingMidiBackend backend{&time};
    MidiOut midi{backend};
    RecordingToneOut tone{&time};
    StepClock clock{time, stepTimer};
    FakeLyricsView lyrics;
    FakeKeyLights keys;
    OsVersion os{OsVersion::kSpeakerFamily};
    std::function<void()> onPump;
    int songsFinished = 0;
    StepSequencer sequencer{SequencerParts{roll, state, midi, tone, clock, lyrics, keys, os,
                                           [this] {
                                               if (onPump) {
                                                   onPump();
                                               }
                                           },
                                           [this] { ++songsFinished; }},
                            tailTimer};
};

}  // namespace rollavox::testing
