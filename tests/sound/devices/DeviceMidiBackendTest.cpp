// The router the program uses, with the synthesizer offline and whatever ports exist here.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sound/MidiMessage.h"
#include "sound/MidiResult.h"
#include "sound/devices/DeviceMidiBackend.h"
#include "sound/devices/NamedCase.h"
#include "sound/devices/TestSynth.h"

namespace rollavox {
namespace {

using devices::testing::CaseName;
using devices::testing::NamedCase;
using devices::testing::OfflineTimGM6mb;

// A note-on for channel 1, note 60, velocity 100. It is well formed, so where a test sees it
// refused, the cause is the backend's state and not the message.
const std::uint32_t kNoteOn = PackShortMessage(0x90, 60, 100);
const std::vector<std::uint8_t> kGeneralMidiReset{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};

// The calls follow one whole session in order, and isOpen() is read on both sides of it, so a
// Close that reported success but left the synthesizer open would be caught.
TEST(DeviceMidiBackend, DeviceMinusOneIsTheSynthesizer) {
    DeviceMidiBackend backend{OfflineTimGM6mb()};
    // Asserted, not just expected, because the sends below mean nothing without an open device.
    ASSERT_EQ(backend.Open(kBuiltInSynthDevice, ""), midi_result::kOk);
    EXPECT_TRUE(backend.synth().isOpen());
    EXPECT_EQ(backend.SendShort(kNoteOn), midi_result::kOk);
    EXPECT_EQ(backend.SendLong(kGeneralMidiReset), midi_result::kOk);
    EXPECT_EQ(backend.Reset(), midi_result::kOk);
    EXPECT_EQ(backend.Close(), midi_result::kOk);
    EXPECT_FALSE(backend.synth().isOpen());
}

// A row of NothingOpen. `before` brings a fresh backend into a state where no device is open. The
// name sits in its own braces in each row because it initialises the NamedCase base.
struct ClosedCase : NamedCase {
    SynthOptions synth;
    std::function<void(DeviceMidiBackend&)> before;
};

class NothingOpen : public ::testing::TestWithParam<ClosedCase> {};

// After a close or a failed open every call fails quietly with an invalid handle.
TEST_P(NothingOpen, EveryCallIsInvalidHandle) {
    DeviceMidiBackend backend{GetParam().synth};
    GetParam().before(backend);
    EXPECT_EQ(backend.SendShort(kNoteOn), midi_result::kInvalidHandle);
    EXPECT_EQ(backend.SendLong(kGeneralMidiReset), midi_result::kInvalidHandle);
    EXPECT_EQ(backend.Reset(), midi_result::kInvalidHandle);
    // Close is refused like the rest, so closing a second time reports an invalid handle and not
    // success.
    EXPECT_EQ(backend.Close(), midi_result::kInvalidHandle);
}

INSTANTIATE_TEST_SUITE_P(
    States, NothingOpen,
    ::testing::Values(ClosedCase{{"NeverOpened"}, OfflineTimGM6mb(), [](DeviceMidiBackend&) {}},
                      ClosedCase{{"SynthClosed"},
                                 OfflineTimGM6mb(),
                                 [](DeviceMidiBackend& backend) {
                                     // The results are ignored here since
                                     // DeviceMinusOneIsTheSynthesizer checks them; this row needs
                                     // only the state they leave.
                                     backend.Open(kBuiltInSynthDevice, "");
                                     backend.Close();
                                 }},
                      ClosedCase{{"SynthWithoutSoundFont"},
                                 SynthOptions{{}, true},
                                 [](DeviceMidiBackend& backend) {
                                     // The list of sound fonts is empty, so the synthesizer has
                                     // nothing to load and its open must fail.
                                     EXPECT_EQ(backend.Open(kBuiltInSynthDevice, ""),
                                               midi_result::kNoDriver);
                                 }},
                      // The failed open still closed the synth that was open before it.
                      ClosedCase{{"SynthThenMissingPort"},
                                 OfflineTimGM6mb(),
                                 [](DeviceMidiBackend& backend) {
                                     // A failed assertion returns from this lambda only; the test
                                     // body still goes on to its own checks.
                                     ASSERT_EQ(backend.Open(kBuiltInSynthDevice, ""),
                                               midi_result::kOk);
                                     // Ids count from 0, so the size is the first id past the
                                     // list: with three ports, 0 to 2 are valid and 3 is refused.
                                     const auto past =
                                         static_cast<int>(backend.OutputPortNames().size());
                                     EXPECT_EQ(backend.Open(past, ""), midi_result::kBadDeviceId);
                                 }}),
    CaseName{});

class BadDeviceId : public ::testing::TestWithParam<int> {};

// The parameter counts from the end of the port list, so it is past it on any machine.
TEST_P(BadDeviceId, IsRefused) {
    DeviceMidiBackend backend{OfflineTimGM6mb()};
    const auto count = static_cast<int>(backend.OutputPortNames().size());
    EXPECT_EQ(backend.Open(count + GetParam(), ""), midi_result::kBadDeviceId);
}

// With two ports listed, these rows try ids 2, 3 and 1002. The 0 row catches a bound that is off
// by one.
INSTANTIATE_TEST_SUITE_P(PastTheList, BadDeviceId, ::testing::Values(0, 1, 1000));

// A check for ids that are too large would let -2 through, so the lower bound needs a test of its
// own.
TEST(DeviceMidiBackend, IdsBelowTheSynthesizerAreRefused) {
    DeviceMidiBackend backend{OfflineTimGM6mb()};
    EXPECT_EQ(backend.Open(-2, ""), midi_result::kBadDeviceId);
}

}  // namespace
}  // namespace rollavox
