// The program on the real devices of a machine that cannot play audio: the built-in
// synthesizer fails to open, the start-up asks as after any failed open, and goes on.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AppFixture.h"
#include "sound/MidiResult.h"
#include "sound/devices/DeviceMidiBackend.h"
#include "sound/devices/NamedCase.h"
#include "sound/devices/NoAudioServer.h"
#include "sound/devices/TestSynth.h"
#include "support/LabelClicks.h"

namespace rollavox {
namespace {

using devices::testing::CaseName;
using devices::testing::NamedCase;

struct NoAudioCase : NamedCase {
    bool soundFontInstalled;
    int result;
};

class NoAudioStart : public testing::ApplicationTest,
                     public ::testing::WithParamInterface<NoAudioCase> {
  protected:
    NoAudioStart() {
        midiBackend = &realDevices;
        UseRealTime();
    }

    // The SoundFont search looks where the fonts usually lie; without one installed it finds
    // only an empty folder.
    std::vector<std::filesystem::path> SoundFonts() const {
        if (GetParam().soundFontInstalled) {
            return {devices::testing::kTimGM6mb};
        }
        return {noFonts / "default-GM.sf2", noFonts / "TimGM6mb.sf2"};
    }

    // Starts the program; false when the synthesizer opened after all, on a machine that
    // plays audio.
    bool StartsWithoutAudio(Application& app) {
        started = app.Start();
        return !realDevices.synth().isOpen();
    }

    int SpeakerTones() const {
        return static_cast<int>(std::count_if(
            tone.calls().begin(), tone.calls().end(),
            [](const auto& call) { return call.kind == RecordingToneOut::Kind::Play; }));
    }

    std::string FailedOpenQuestionStart() const {
        return "Couldn't open MIDI, Return Code " + std::to_string(GetParam().result) + ",";
    }

    devices::testing::NoAudioServer machine;
    testing::TempFolder noFonts;
    DeviceMidiBackend realDevices{SynthOptions{SoundFonts(), false}};
    bool started = false;
};

TEST_P(NoAudioStart, WithoutASpeakerTheProgramAsksThenGoesOnSilently) {
    Application app(Services());
    if (!StartsWithoutAudio(app)) {
        GTEST_SKIP() << "this machine plays audio";
    }
    EXPECT_TRUE(started);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_TRUE(dialogs.questions[0].starts_with(FailedOpenQuestionStart()))
        << dialogs.questions[0];
    EXPECT_TRUE(app.opening().isVisible());
    EXPECT_FALSE(app.state().pcSpeakerMode);
    EXPECT_FALSE(machine.jackServerStartTried());
}

TEST_P(NoAudioStart, OnTheSpeakerFamilyASongPlaysOnTheSpeaker) {
    family = OsVersion::kSpeakerFamily;
    chosenRoll = folder.Write("song.rvx", kFourStepSong).string();
    Application app(Services());
    if (!StartsWithoutAudio(app)) {
        GTEST_SKIP() << "this machine plays audio";
    }
    ASSERT_TRUE(started);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_TRUE(dialogs.questions[0].starts_with(FailedOpenQuestionStart()));
    EXPECT_TRUE(app.state().pcSpeakerMode);

    testing::ClickLabel(app.opening(), "START");
    ASSERT_TRUE(app.piano().isVisible());
    emit app.piano().openClicked();
    emit app.piano().playClicked();
    EXPECT_TRUE(WaitFor([&] { return SpeakerTones() == 4 && app.state().currentStep == 0; }));
}

INSTANTIATE_TEST_SUITE_P(
    Machines, NoAudioStart,
    ::testing::Values(NoAudioCase{{"NoSoundFont"}, false, midi_result::kNoDriver},
                      NoAudioCase{{"NoAudioOutput"}, true, midi_result::kAllocated}),
    CaseName{});

}  // namespace
}  // namespace rollavox
