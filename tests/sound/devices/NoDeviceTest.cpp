// A machine with no sound card, no ALSA sequencer and no JACK server: every device is absent,
// which must read as an empty list or a failed open, and never start a JACK server.
#include <gtest/gtest.h>

#include <filesystem>

#include "sound/MidiMessage.h"
#include "sound/MidiResult.h"
#include "sound/devices/NoJackServer.h"
#include "sound/devices/PortOutputs.h"
#include "sound/devices/SynthOutput.h"
#include "sound/devices/TestSynth.h"

namespace rollavox {
namespace {

const std::uint32_t kNoteOn = PackShortMessage(0x90, 60, 100);

class NoDevice : public ::testing::Test {
  protected:
    void TearDown() override {
        EXPECT_FALSE(machine_.serverStartTried()) << "a JACK server start was attempted";
    }

    devices::testing::NoJackServer machine_;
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

TEST_F(NoDevice, SynthWithoutAudioOutputIsAllocated) {
    SynthOutput synth{SynthOptions{{devices::testing::kTimGM6mb}, false}};
    const int result = synth.Open();
    if (result == midi_result::kOk) {
        GTEST_SKIP() << "this machine has an audio output";
    }
    EXPECT_EQ(result, midi_result::kAllocated);
    EXPECT_EQ(synth.SendShort(kNoteOn), midi_result::kInvalidHandle);
}

}  // namespace
}  // namespace rollavox
