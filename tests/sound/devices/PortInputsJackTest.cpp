// An input port against a real sender: a MIDI output of the test's own on a private JACK server
// on the dummy driver, read through RtMidi's JACK API as the program reads a keyboard.
#include <RtMidi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "sound/devices/DeviceMidiBackend.h"
#include "sound/devices/JackPeer.h"
#include "sound/devices/PortInputs.h"
#include "sound/devices/TestSynth.h"

namespace rollavox {
namespace {

using namespace std::chrono_literals;

constexpr auto kArrival = 3s;
constexpr auto kStraggler = 300ms;
constexpr const char* kSenderName = "TestKeys:keys";

// What the port's thread hands over, waited for from the test's thread.
class Arrivals {
  public:
    MidiInputPorts::Deliver Receiver() {
        return [this](InputNote note) {
            const std::lock_guard lock(mutex_);
            notes_.push_back(note);
            arrived_.notify_all();
        };
    }
    std::vector<InputNote> WaitFor(std::size_t count, std::chrono::milliseconds timeout) {
        std::unique_lock lock(mutex_);
        arrived_.wait_for(lock, timeout, [&] { return notes_.size() >= count; });
        return notes_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<InputNote> notes_;
};

class JackInput : public ::testing::Test {
  protected:
    void SetUp() override {
        peer_.StartForTest();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        sender_ = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "TestKeys");
        sender_->openVirtualPort("keys");  // RtMidi calls no virtual port open, so it is listed
    }

    void Send(const std::vector<std::uint8_t>& bytes) { sender_->sendMessage(&bytes); }
    bool Listed(const std::string& name) {
        const std::vector<std::string> names = inputs_.Names();
        return std::find(names.begin(), names.end(), name) != names.end();
    }

    devices::testing::JackPeer peer_;
    std::unique_ptr<RtMidiOut> sender_;
    PortInputs inputs_;
    Arrivals arrivals_;
};

TEST_F(JackInput, NotesArriveOfAnyChannelAndNothingElseNorAfterClose) {
    ASSERT_TRUE(Listed(kSenderName));
    ASSERT_TRUE(inputs_.Open(kSenderName, arrivals_.Receiver()));
    std::this_thread::sleep_for(kStraggler);  // the connection is made in a process cycle
    Send({0x90, 60, 100});
    Send({0xB0, 7, 100});
    Send({0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7});
    Send({0xF8});
    Send({0xFE});
    Send({0x91, 62, 90});
    Send({0xE0, 0x00, 0x40});
    Send({0x91, 62, 0});
    Send({0x8F, 60, 64});
    const std::vector<InputNote> expected{{.note = 60, .started = true},
                                          {.note = 62, .started = true},
                                          {.note = 62, .started = false},
                                          {.note = 60, .started = false}};
    EXPECT_EQ(arrivals_.WaitFor(expected.size(), kArrival), expected);

    inputs_.Close();
    Send({0x90, 64, 100});
    EXPECT_EQ(arrivals_.WaitFor(expected.size() + 1, kStraggler), expected);
}

// The program's own output is no input to choose, nor its input an output: it would hear what it
// sends, without end.
TEST_F(JackInput, TheProgramsOwnPortsAreNotListed) {
    DeviceMidiBackend backend{devices::testing::OfflineTimGM6mb()};
    const std::vector<std::string> outputs = backend.OutputPortNames();
    const auto peer = std::find(outputs.begin(), outputs.end(), peer_.inputPortName());
    ASSERT_NE(peer, outputs.end());
    ASSERT_EQ(backend.Open(static_cast<int>(peer - outputs.begin()), *peer), 0);
    ASSERT_TRUE(inputs_.Open(kSenderName, arrivals_.Receiver()));

    const std::vector<std::string> names = inputs_.Names();
    EXPECT_TRUE(std::find(names.begin(), names.end(), kSenderName) != names.end());
    for (const std::string& name : names) {
        EXPECT_FALSE(name.starts_with("Rollavox")) << name;
    }
    // Listed after the input, the outputs still open by their place in the list.
    const std::vector<std::string> outputsNow = backend.OutputPortNames();
    for (const std::string& name : outputsNow) {
        EXPECT_FALSE(name.starts_with("Rollavox")) << name;
    }
    const auto peerNow = std::find(outputsNow.begin(), outputsNow.end(), peer_.inputPortName());
    ASSERT_NE(peerNow, outputsNow.end());
    EXPECT_EQ(backend.Open(static_cast<int>(peerNow - outputsNow.begin()), *peerNow), 0);
    backend.Close();
}

// A keyboard unplugged while open: its port leaves the list, nothing breaks, and it does not
// open again by its name.
TEST_F(JackInput, APortThatGoesIsNoLongerOpenedAndClosesQuietly) {
    ASSERT_TRUE(inputs_.Open(kSenderName, arrivals_.Receiver()));
    sender_.reset();
    std::this_thread::sleep_for(kStraggler);
    EXPECT_FALSE(Listed(kSenderName));
    EXPECT_FALSE(inputs_.Open(kSenderName, arrivals_.Receiver()));
    inputs_.Close();
    EXPECT_TRUE(arrivals_.WaitFor(1, 0ms).empty());
}

}  // namespace
}  // namespace rollavox
