// A termination signal in mid-song on an external port: the notes still sounding on the peer
// get their note-offs before the port goes, and the program ends without the exit offer.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "app/AppFixture.h"
#include "app/TerminationSignals.h"
#include "sound/MidiResult.h"
#include "sound/devices/DeviceMidiBackend.h"
#include "sound/devices/JackPeer.h"
#include "sound/devices/NamedCase.h"
#include "sound/devices/TestSynth.h"
#include "support/LabelClicks.h"

namespace rollavox {
namespace {

using namespace std::chrono_literals;
using devices::testing::CaseName;
using devices::testing::NamedCase;

// Long enough for a message to cross the server several times over.
constexpr auto kArrival = 3s;

// Two long notes from step 1 on (50 and 66, forty steps each) in a song of 200 ms steps.
constexpr const char* kLongNotes =
    "[0]\nTitle=Long Notes\nLines=0\nTempo=200\nLength=60\n[1]\n1=3950\n2=3966\n";

struct SignalCase : NamedCase {
    int number;
};

class EndOnSignalOnAPort : public testing::ApplicationTest,
                           public ::testing::WithParamInterface<SignalCase> {
  protected:
    EndOnSignalOnAPort() {
        midiBackend = &devices_;
        UseRealTime();
    }

    void SetUp() override { peer_.StartForTest(); }

    // The Devices menu item of the peer's port.
    int PeerItem() {
        const std::vector<std::string> names = devices_.OutputPortNames();
        const auto found = std::find(names.begin(), names.end(), peer_.inputPortName());
        return found == names.end() ? -1 : static_cast<int>(found - names.begin()) + 1;
    }

    static bool Has(const std::vector<std::string>& messages, const std::string& message) {
        return std::find(messages.begin(), messages.end(), message) != messages.end();
    }

    devices::testing::JackPeer peer_;
    DeviceMidiBackend devices_{devices::testing::OfflineTimGM6mb()};
};

TEST_P(EndOnSignalOnAPort, NotesSoundingOnThePeerGetTheirNoteOffs) {
    chosenRoll = folder.Write("song.rvx", kLongNotes).string();
    Application app(Services());
    TerminationSignals endSignals;
    app.EndOn(endSignals);
    ASSERT_TRUE(app.Start());
    const int item = PeerItem();
    ASSERT_GT(item, 0);
    emit app.settings().deviceChosen(item);
    testing::ClickLabel(app.opening(), "START");
    emit app.piano().openClicked();
    emit app.piano().playClicked();
    const auto sounding = [](const std::vector<std::string>& messages) {
        return std::count_if(messages.begin(), messages.end(), [](const std::string& message) {
            return message.starts_with("90 32") || message.starts_with("90 42");
        });
    };
    ASSERT_TRUE(WaitFor([&] { return sounding(peer_.Received(0, 0ms)) == 2; }));

    std::raise(GetParam().number);
    ASSERT_TRUE(WaitFor([&] { return app.ended(); }));
    EXPECT_EQ(app.exitCode(), 128 + GetParam().number);
    EXPECT_FALSE(app.exitOffer().isVisible());
    const std::vector<std::string> received = peer_.Received(2064, kArrival);
    EXPECT_TRUE(Has(received, "80 32 00"));
    EXPECT_TRUE(Has(received, "80 42 00"));
    EXPECT_EQ(devices_.SendShort(0x90), midi_result::kInvalidHandle);  // the port is closed
}

INSTANTIATE_TEST_SUITE_P(Signals, EndOnSignalOnAPort,
                         ::testing::Values(SignalCase{{"Term"}, SIGTERM},
                                           SignalCase{{"Interrupt"}, SIGINT},
                                           SignalCase{{"HangUp"}, SIGHUP}),
                         CaseName{});

}  // namespace
}  // namespace rollavox
