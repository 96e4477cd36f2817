#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playback/SongPlayer.h"
#include "sound/MidiMessage.h"
#include "sound/RecordingMidiBackend.h"
#include "sound/RecordingToneOut.h"
#include "support/FakeTime.h"
#include "support/FakeViews.h"
#include "support/TempFolder.h"

namespace rollavox::testing {

// A song player wired to recording outputs, fake views and a clock the test drives.
class SequencerFixture : public ::testing::Test {
  protected:
    SequencerFixture() {
        midi.OpenMidiPort(kBuiltInSynthDevice);
        backend.ClearEvents();
    }

    // The roll as OPEN leaves it.
    void OpenRoll(const std::string& text) {
        roll.SetSongPath(folder.Write("song.rvx", text));
        state.currentStep = 0;
        state.lastNoteStep = 0;
        player.RollOpened();
    }
    // The steps from the one after currentStep on, with nothing else that PLAY or MELODY do.
    void Start(StepMode mode) { player.Start(mode); }
    void RunUntil(long long ms) {
        AdvanceTo(time, {&stepTimer, &tailTimer, &resumeTimer}, milliseconds(ms));
    }
    // The end of a song as the user sees it: the steps stopped, only OPEN enabled, the idle text,
    // back at the start.
    bool SongEnded() const {
        return !player.runningMode() && labels.shown == EnabledLabels(TransportSituation::Idle) &&
               lyrics.idle && state.currentStep == 0;
    }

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
    FakeTimer resumeTimer;
    RecordingMidiBackend backend{&time};
    MidiOut midi{backend};
    RecordingToneOut tone{&time};
    FakeLyricsView lyrics;
    FakeKeyLights keys;
    FakeTransportLabels labels;
    FakeTranspositionBar transposition;
    OsVersion os{OsVersion::kSpeakerFamily};
    std::function<void()> onPump;
    SongPlayer player{
        SongPlayerParts{roll, state, midi, tone, time, lyrics, keys, labels, transposition, os,
                        [this] {
                            if (onPump) {
                                onPump();
                            }
                        }},
        SongPlayerTimers{stepTimer, tailTimer, resumeTimer}};
};

}  // namespace rollavox::testing
