// A machine with no sound card, no sound server, no ALSA sequencer and no JACK server: every
// device is absent, which must read as an empty list or a failed open with its code, and never
// start a JACK server.
#include <gtest/gtest.h>

#include <filesystem>

#include "sound/MidiMessage.h"
#include "sound/MidiResult.h"
#include "sound/devices/NamedCase.h"
#include "sound/devices/NoAudioServer.h"
#include "sound/devices/PortInputs.h"
#include "sound/devices/PortOutputs.h"
#include "sound/devices/SynthOutput.h"
#include "sound/devices/TestSynth.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

using devices::testing::CaseName;
using devices::testing::NamedCase;

const std::uint32_t kNoteOn = PackShortMessage(0x90, 60, 100);

class NoDevice : public ::testing::Test {
  protected:
    void TearDown() override {
        EXPECT_FALSE(machine_.jackServerStartTried()) << "a JACK server start was attempted";
    }

    devices::testing::NoAudioServer machine_;
};

TEST_F(NoDevice, PortListIsEmptyAndNoPortOpens) {
    PortOutputs ports;
    const std::vector<std::string> names = ports.Names();
    if (!std::filesystem::exists("/dev/snd/seq")) {
        EXPECT_TRUE(names.empty()) << names.front();
    }
    EXPECT_EQ(ports.Open(static_cast<int>(names.size()), ""), midi_result::kBadDeviceId);
    EXPECT_EQ(ports.SendShort(kNoteOn), midi_result::kInvalidHandle);
}

TEST_F(NoDevice, InputListIsEmptyAndNoInputOpens) {
    PortInputs inputs;
    const std::vector<std::string> names = inputs.Names();
    if (!std::filesystem::exists("/dev/snd/seq")) {
        EXPECT_TRUE(names.empty()) << names.front();
    }
    EXPECT_FALSE(inputs.Open("Keys:out", [](InputNote) {}));
    inputs.Close();
}

struct SynthCase : NamedCase {
    bool soundFontInstalled;
    int result;
};

class SynthWithoutDevices : public NoDevice, public ::testing::WithParamInterface<SynthCase> {};

// The open fails with its code and leaves nothing half open: every call is refused, and a
// second open fails the same way.
TEST_P(SynthWithoutDevices, FailsToOpenAndStaysClosed) {
    rollavox::testing::TempFolder noFonts;
    SynthOptions options{{noFonts / "default-GM.sf2", noFonts / "TimGM6mb.sf2"}, false};
    if (GetParam().soundFontInstalled) {
        options.soundFonts = {devices::testing::kTimGM6mb};
    }
    SynthOutput synth{options};

    const int result = synth.Open();
    if (result == midi_result::kOk) {
        GTEST_SKIP() << "this machine has an audio output";
    }
    EXPECT_EQ(result, GetParam().result);
    EXPECT_FALSE(synth.isOpen());
    EXPECT_EQ(synth.SendShort(kNoteOn), midi_result::kInvalidHandle);
    EXPECT_EQ(synth.Reset(), midi_result::kInvalidHandle);
    EXPECT_EQ(synth.Close(), midi_result::kInvalidHandle);
    EXPECT_EQ(synth.Open(), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(
    Machines, SynthWithoutDevices,
    ::testing::Values(SynthCase{{"NoSoundFont"}, false, midi_result::kNoDriver},
                      SynthCase{{"NoAudioOutput"}, true, midi_result::kAllocated}),
    CaseName{});

}  // namespace
}  // namespace rollavox
