#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <string>
#include <vector>

#include "app/Application.h"
#include "app/QtOneShotTimer.h"
#include "sound/RecordingMidiBackend.h"
#include "sound/RecordingToneOut.h"
#include "support/FakeDialogs.h"
#include "support/FakeMidiInput.h"
#include "support/FakeTime.h"
#include "support/TempFolder.h"

namespace rollavox::testing {

// The whole program on recording devices and dialogs, in a temporary program folder, on time
// that moves only when the test fires the program's timers.
class ApplicationTest : public ::testing::Test {
  protected:
    // Four steps of 20 ms, one note each, under a title and two lines of words.
    static constexpr const char* kFourStepSong =
        "[0]\nTitle=Test Song\nLines=1\nTempo=20\nLength=4\n"
        "[Words]\n0=first line\n1=second line\n"
        "[1]\n1=60\n[2]\n1=62\nL=1\n[3]\n1=64\n[4]\n1=65\n";

    AppServices Services() {
        return AppServices{
            .midiBackend = *midiBackend,
            .tone = tone,
            .platformFamily = [this] { return family; },
            .files = files,
            .dialogs = *dialogBoxes,
            .clock = *clock,
            .timers = *timers,
            .startSoundSettings =
                [this] {
                    ++soundSettingsStarts;
                    return false;
                },
            .startVolumeControl = [] { return false; },
            .openTextFile = [](const std::filesystem::path&) { return false; },
            .synthLatencyMs = {},
            .synthSoundLost = [this] { return soundLost; },
            .chooseRoll = [this](const std::filesystem::path&) { return chosenRoll; },
            .midiInput = &inputs,
        };
    }
    // For tests against real devices and desktops: the steady clock and window timers.
    void UseRealTime() {
        clock = &realTime;
        timers = &realTimers;
    }
    // Lets the event loop run until the condition holds or two seconds pass.
    template <typename Condition>
    bool WaitFor(Condition condition) {
        QElapsedTimer timer;
        timer.start();
        while (!condition() && timer.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return condition();
    }
    std::vector<std::string> NotesOn() const {
        std::vector<std::string> on;
        for (const auto& hex : backend.MessageHex()) {
            if (hex.starts_with("90")) {
                on.push_back(hex);
            }
        }
        return on;
    }

    FakeClock fakeTime;
    FakeTimers fakeTimers{fakeTime};
    SteadyClock realTime;
    QtTimerFactory realTimers{realTime};
    const MonotonicClock* clock = &fakeTime;
    TimerFactory* timers = &fakeTimers;
    TempFolder folder;
    // The user's data home, where the song folder is made when first needed.
    TempFolder dataHome;
    std::filesystem::path songFolder = dataHome / "rollavox" / "songs";
    // As in the build folder: everything the program ships lies in the program folder.
    ProgramFiles files{.shipped = folder.path(),
                       .shippedSongs = folder.path(),
                       .songFolder = songFolder,
                       .keyMapFolder = folder.path()};
    // Each message carries the fake clock's time, which moves only on fake time.
    RecordingMidiBackend backend{&fakeTime};
    // What the program plays through; tests of real devices point it elsewhere.
    MidiBackend* midiBackend = &backend;
    RecordingToneOut tone;
    // The MIDI input ports, none listed until a test lists some.
    FakeMidiInputPorts inputs;
    FakeDialogs dialogs;
    // What the program asks and tells the user through; desktop tests show real boxes.
    Dialogs* dialogBoxes = &dialogs;
    int family = OsVersion::kNoSpeakerFamily;
    int soundSettingsStarts = 0;
    // What the built-in synthesizer's audio output answers.
    bool soundLost = false;
    std::string chosenRoll;
};

}  // namespace rollavox::testing
