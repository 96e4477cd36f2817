// External ports against a real peer: a private JACK server on the dummy driver with
// jack_midi_dump listening, reached through RtMidi's JACK API as the program reaches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Clock.h"
#include "sound/MidiMessage.h"
#include "sound/MidiOut.h"
#include "sound/MidiResult.h"
#include "sound/devices/DeviceMidiBackend.h"
#include "sound/devices/JackPeer.h"
#include "sound/devices/NamedCase.h"
#include "sound/devices/TestSynth.h"

namespace rollavox {
namespace {

using devices::testing::CaseName;
using devices::testing::NamedCase;

using namespace std::chrono_literals;

// Long enough for a message to cross the server several times over.
constexpr auto kArrival = 3s;
constexpr auto kStraggler = 300ms;

class JackPort : public ::testing::Test {
  protected:
    void SetUp() override {
        peer_.StartForTest();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        const std::vector<std::string> names = backend_.OutputPortNames();
        const auto found = std::find(names.begin(), names.end(), peer_.inputPortName());
        ASSERT_NE(found, names.end());
        peerId_ = static_cast<int>(found - names.begin());
        portCount_ = static_cast<int>(names.size());
    }

    devices::testing::JackPeer peer_;
    DeviceMidiBackend backend_{devices::testing::OfflineTimGM6mb()};
    int peerId_ = -1;
    int portCount_ = 0;
};

using Send = std::function<int(MidiBackend&)>;

Send Short(int status, int data1, int data2) {
    return [=](MidiBackend& backend) {
        return backend.SendShort(PackShortMessage(status, data1, data2));
    };
}

Send Long(const std::vector<std::uint8_t>& bytes) {
    return [bytes](MidiBackend& backend) { return backend.SendLong(bytes); };
}

struct Delivery {
    Send send;
    std::string arrives;  // as the peer prints it
};

TEST_F(JackPort, MessagesArriveIntactAndNothingAfterClose) {
    const std::vector<Delivery> deliveries{
        {Short(0x90, 60, 100), "90 3C 64"},
        {Short(0x80, 60, 0), "80 3C 00"},
        {Short(0xC0, 5, 0), "C0 05"},
        {Short(0xE0, 0x00, 0x40), "E0 00 40"},
        {Long({0xF0, 0x41, 0x10, 0x42, 0x12, 0x40, 0x00, 0x7F, 0x00, 0x41, 0xF7}),
         "F0 41 10 42 12 40 00 7F 00 41 F7"},
        {Long({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7}), "F0 7E 7F 09 01 F7"},
    };
    ASSERT_EQ(backend_.Open(peerId_, peer_.inputPortName()), midi_result::kOk);
    std::vector<std::string> expected;
    for (const Delivery& delivery : deliveries) {
        EXPECT_EQ(delivery.send(backend_), midi_result::kOk) << delivery.arrives;
        expected.push_back(delivery.arrives);
    }
    EXPECT_EQ(backend_.Close(), midi_result::kOk);
    EXPECT_EQ(Short(0x90, 64, 100)(backend_), midi_result::kInvalidHandle);

    EXPECT_EQ(peer_.Received(expected.size(), kArrival), expected);
    EXPECT_EQ(peer_.Received(expected.size() + 1, kStraggler), expected);
}

// A step's notes reach the port their due times apart, however late in the period each was sent,
// and what is sent at once after them does not overtake them.
TEST_F(JackPort, StepNotesArriveTheirDueTimesApartHoweverLateTheyWereSent) {
    // Each sent this late after its step fell due (within the late margin), a step apart.
    const std::vector<std::chrono::microseconds> lateness{0us,    3900us, 1200us, 0us,
                                                          2600us, 400us,  5100us, 1800us};
    constexpr auto kStep = 7300us;  // not a whole number of the server's periods
    constexpr double kFrameSlackMs = 0.5;
    ASSERT_EQ(backend_.Open(peerId_, peer_.inputPortName()), midi_result::kOk);
    const SteadyClock clock;
    std::vector<Nanoseconds> dues;
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < lateness.size(); ++i) {
        dues.push_back(clock.Now() - lateness[i]);
        const int note = 60 + static_cast<int>(i);
        ASSERT_EQ(backend_.SendShortAt(PackShortMessage(0x90, note, 100), dues.back()),
                  midi_result::kOk);
        char printed[16];
        std::snprintf(printed, sizeof printed, "90 %02X 64", note);
        expected.emplace_back(printed);
        std::this_thread::sleep_for(kStep);
    }
    ASSERT_EQ(backend_.SendShort(PackShortMessage(0x80, 67, 0)), midi_result::kOk);
    expected.emplace_back("80 43 00");

    const std::vector<devices::testing::JackPeer::Arrival> arrivals =
        peer_.Arrivals(expected.size(), kArrival);
    ASSERT_EQ(arrivals.size(), expected.size());
    for (std::size_t i = 0; i < lateness.size(); ++i) {
        EXPECT_EQ(arrivals[i].message, expected[i]);
        const double apartMs = 1000.0 * static_cast<double>(arrivals[i].frame - arrivals[0].frame) /
                               devices::testing::JackPeer::kSampleRate;
        const double dueApartMs =
            std::chrono::duration<double, std::milli>(dues[i] - dues[0]).count();
        EXPECT_NEAR(apartMs, dueApartMs, kFrameSlackMs) << "step " << i;
    }
    EXPECT_EQ(arrivals.back().message, expected.back());
    EXPECT_GE(arrivals.back().frame, arrivals[lateness.size() - 1].frame);
}

struct OpenCase : NamedCase {
    // Where and under what name, given the peer's place and name and the list's length.
    std::function<std::pair<int, std::string>(int id, const std::string& name, int count)> target;
    int result;
};

class JackPortOpen : public JackPort, public ::testing::WithParamInterface<OpenCase> {};

// An open that succeeds carries a note to the peer; one that fails leaves nothing open.
TEST_P(JackPortOpen, OpensOnlyThePortListedThere) {
    const auto [id, name] = GetParam().target(peerId_, peer_.inputPortName(), portCount_);
    EXPECT_EQ(backend_.Open(id, name), GetParam().result);

    const int sent = backend_.SendShort(PackShortMessage(0x90, 60, 100));
    if (GetParam().result == midi_result::kOk) {
        EXPECT_EQ(sent, midi_result::kOk);
        backend_.Close();
        EXPECT_EQ(peer_.Received(1, kArrival), std::vector<std::string>{"90 3C 64"});
    } else {
        EXPECT_EQ(sent, midi_result::kInvalidHandle);
        EXPECT_TRUE(peer_.Received(1, kStraggler).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, JackPortOpen,
    ::testing::Values(OpenCase{{"ListedName"},
                               [](int id, const std::string& name, int) {
                                   return std::pair{id, name};
                               },
                               midi_result::kOk},
                      OpenCase{{"NameNotChecked"},
                               [](int id, const std::string&, int) {
                                   return std::pair{id, std::string()};
                               },
                               midi_result::kOk},
                      OpenCase{{"AnotherPortsName"},
                               [](int id, const std::string&, int) {
                                   return std::pair{id, std::string("rollavox-other:input")};
                               },
                               midi_result::kBadDeviceId},
                      OpenCase{{"PastTheList"},
                               [](int, const std::string& name, int count) {
                                   return std::pair{count, name};
                               },
                               midi_result::kBadDeviceId}),
    CaseName{});

TEST_F(JackPort, VanishedPortIsBadDeviceId) {
    ASSERT_TRUE(peer_.StopDump());
    EXPECT_EQ(backend_.Open(peerId_, peer_.inputPortName()), midi_result::kBadDeviceId);
    EXPECT_EQ(backend_.SendShort(PackShortMessage(0x90, 60, 100)), midi_result::kInvalidHandle);
}

// Sends to a port whose server has gone fail, and never hang, however many there are.
TEST_F(JackPort, ServerThatStopsMakesSendsFail) {
    constexpr int kMoreThanRtMidiQueues = 5000;  // its JACK queue holds about 2,300 notes
    ASSERT_EQ(backend_.Open(peerId_, peer_.inputPortName()), midi_result::kOk);
    peer_.StopServer();
    std::this_thread::sleep_for(kStraggler);  // for the news of the shutdown to arrive

    int result = midi_result::kOk;
    for (int sent = 0; sent < kMoreThanRtMidiQueues; ++sent) {
        result = backend_.SendShort(PackShortMessage(0x80, 60, 0));
    }
    EXPECT_EQ(result, midi_result::kError);
    EXPECT_EQ(backend_.Close(), midi_result::kOk);
}

// The server dies in mid-song: the notes after it fail quietly, the silencing and close that
// come with choosing another device end, and the synthesizer takes over.
TEST_F(JackPort, AfterItsServerDiesInMidSongTheSynthesizerTakesOver) {
    MidiOut midi{backend_};
    ASSERT_EQ(midi.OpenMidiPort(peerId_, peer_.inputPortName()), midi_result::kOk);
    midi.NoteOn(60);
    ASSERT_EQ(peer_.Received(1, kArrival), std::vector<std::string>{"90 3C 7F"});
    peer_.StopServer();
    std::this_thread::sleep_for(kStraggler);  // for the news of the shutdown to arrive

    midi.NoteOff(60);
    midi.NoteOn(62);
    EXPECT_EQ(backend_.SendShort(PackShortMessage(0x80, 62, 0)), midi_result::kError);
    midi.AllNotesOff();
    EXPECT_EQ(midi.OpenMidiPort(kBuiltInSynthDevice), midi_result::kOk);
    EXPECT_TRUE(backend_.synth().isOpen());
    EXPECT_EQ(backend_.SendShort(PackShortMessage(0x90, 64, 100)), midi_result::kOk);
    const std::vector<std::string> names = backend_.OutputPortNames();
    EXPECT_EQ(std::find(names.begin(), names.end(), peer_.inputPortName()), names.end());
}

// A server that stops under its clients leaves their semaphores behind; the peer takes away
// those of its own server when it goes.
TEST(JackPeerTest, LeavesNothingOfItsServerInSharedMemory) {
    std::string serverName;
    {
        devices::testing::JackPeer peer;
        peer.StartForTest();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        serverName = peer.serverName();
        DeviceMidiBackend backend{devices::testing::OfflineTimGM6mb()};
        const std::vector<std::string> names = backend.OutputPortNames();
        const auto found = std::find(names.begin(), names.end(), peer.inputPortName());
        ASSERT_NE(found, names.end());
        ASSERT_EQ(backend.Open(static_cast<int>(found - names.begin()), peer.inputPortName()),
                  midi_result::kOk);
        peer.StopServer();
        std::this_thread::sleep_for(kStraggler);  // for the news of the shutdown to arrive
        backend.Close();
    }
    EXPECT_EQ(devices::testing::JackPeer::LeftInSharedMemory(serverName),
              std::vector<std::string>{});
}

// Choosing the synthesizer lets go of the port: no later note reaches the peer, not even once
// the synthesizer is closed in turn.
TEST_F(JackPort, OpeningTheSynthesizerClosesThePort) {
    ASSERT_EQ(backend_.Open(peerId_, peer_.inputPortName()), midi_result::kOk);
    EXPECT_EQ(backend_.SendShort(PackShortMessage(0x90, 60, 100)), midi_result::kOk);
    ASSERT_EQ(backend_.Open(kBuiltInSynthDevice, ""), midi_result::kOk);
    EXPECT_EQ(backend_.SendShort(PackShortMessage(0x90, 62, 100)), midi_result::kOk);
    EXPECT_EQ(backend_.Close(), midi_result::kOk);
    EXPECT_EQ(backend_.SendShort(PackShortMessage(0x90, 64, 100)), midi_result::kInvalidHandle);

    EXPECT_EQ(peer_.Received(1, kArrival), std::vector<std::string>{"90 3C 64"});
    EXPECT_EQ(peer_.Received(2, kStraggler), std::vector<std::string>{"90 3C 64"});
}

}  // namespace
}  // namespace rollavox
