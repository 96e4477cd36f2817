// The built-in synthesizer on a real sound server (a private PulseAudio playing into nowhere)
// that goes away in mid-song and comes back.
#include <gtest/gtest.h>

#include <chrono>

#include "sound/MidiMessage.h"
#include "sound/MidiResult.h"
#include "sound/devices/PulseServer.h"
#include "sound/devices/SynthOutput.h"
#include "sound/devices/TestSynth.h"
#include "support/PollFor.h"

namespace rollavox {
namespace {

using namespace std::chrono_literals;
using rollavox::testing::PollFor;

// The keeper needs two seconds to call a silent output lost and tries again every second.
constexpr auto kNoticed = 6s;

TEST(SynthSoundServer, OutputLostWithItsServerIsOpenedAgainWhenItIsBack) {
    devices::testing::PulseServer server;
    const auto started = server.Start();
    if (!started.failure.empty()) {
        GTEST_SKIP() << started.failure;
    }
    SynthOutput synth{SynthOptions{{devices::testing::kTimGM6mb}, false}};
    ASSERT_EQ(synth.Open(), midi_result::kOk);
    ASSERT_TRUE(PollFor(kNoticed, [&] { return server.PlayingStreams() == 1; }));
    EXPECT_EQ(synth.SendShort(PackShortMessage(0x90, 60, 100)), midi_result::kOk);
    std::this_thread::sleep_for(500ms);
    EXPECT_FALSE(synth.soundLost());

    server.Kill();
    EXPECT_TRUE(PollFor(kNoticed, [&] { return synth.soundLost(); }));
    // Notes still go to the synth while nothing plays it.
    EXPECT_EQ(synth.SendShort(PackShortMessage(0x80, 60, 0)), midi_result::kOk);
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(synth.soundLost());

    ASSERT_TRUE(server.Start().failure.empty());
    EXPECT_TRUE(PollFor(kNoticed, [&] { return !synth.soundLost(); }));
    EXPECT_TRUE(PollFor(kNoticed, [&] { return server.PlayingStreams() == 1; }));
    std::this_thread::sleep_for(2500ms);  // and it stays
    EXPECT_FALSE(synth.soundLost());
    EXPECT_EQ(synth.Close(), midi_result::kOk);
}

// Rendering silence keeps the server busy: the output closes once no voice has sounded for a
// while, is not taken for lost meanwhile, and the next note opens it and sounds.
TEST(SynthSoundServer, OutputClosesInSilenceAndANoteOpensItAgain) {
    devices::testing::PulseServer server;
    const auto started = server.Start();
    if (!started.failure.empty()) {
        GTEST_SKIP() << started.failure;
    }
    SynthOutput synth{SynthOptions{.soundFonts = {devices::testing::kTimGM6mb},
                                   .offline = false,
                                   .silenceBeforeSleep = 500ms}};
    ASSERT_EQ(synth.Open(), midi_result::kOk);
    ASSERT_TRUE(PollFor(kNoticed, [&] { return server.PlayingStreams() == 1; }));
    // Program changes and controllers need no sound.
    EXPECT_EQ(synth.SendShort(PackShortMessage(0xC0, 0, 0)), midi_result::kOk);
    EXPECT_TRUE(PollFor(kNoticed, [&] { return server.PlayingStreams() == 0; }));
    std::this_thread::sleep_for(3s);
    EXPECT_FALSE(synth.soundLost());

    // Told that steps are coming, it opens before their first note; none coming, it closes again.
    synth.ExpectNotes();
    EXPECT_TRUE(PollFor(kNoticed, [&] { return server.PlayingStreams() == 1; }));
    EXPECT_TRUE(PollFor(kNoticed, [&] { return server.PlayingStreams() == 0; }));

    EXPECT_EQ(synth.SendShort(PackShortMessage(0x90, 60, 100)), midi_result::kOk);
    EXPECT_TRUE(PollFor(kNoticed, [&] { return server.PlayingStreams() == 1; }));
    // A held note keeps it open however long the silence limit.
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(server.PlayingStreams(), 1);
    EXPECT_EQ(synth.SendShort(PackShortMessage(0x80, 60, 0)), midi_result::kOk);
    EXPECT_TRUE(PollFor(kNoticed, [&] { return server.PlayingStreams() == 0; }));
    EXPECT_FALSE(synth.soundLost());
}

}  // namespace
}  // namespace rollavox
