// The built program on an X display of its own, on a machine that cannot play audio: it comes
// up with the question about the failed open, waits there, and ends cleanly when told to.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/XWindows.h"
#include "sound/MidiResult.h"
#include "sound/devices/NoAudioServer.h"
#include "sound/devices/SynthOutput.h"
#include "support/ChildProcess.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

using namespace std::chrono_literals;
using testing::ChildProcess;

// Generous: the program probes every sound system before it asks.
constexpr auto kStartUp = 15s;
constexpr auto kPoll = 100ms;

template <typename Condition>
bool PollFor(std::chrono::milliseconds timeout, Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kPoll);
    }
    return condition();
}

class RealProgram : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing::OnPath("Xvfb")) {
            GTEST_SKIP() << "Xvfb is not installed";
        }
        if (SynthOutput{}.Open() == midi_result::kOk) {
            GTEST_SKIP() << "this machine plays audio";
        }
        // Xvfb picks a free display itself and writes its number where its output goes.
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-noreset"},
            logs_ / "xvfb.log");
        ASSERT_TRUE(PollFor(kStartUp, [this] { return !DisplayNumber().empty(); }))
            << logs_.Read("xvfb.log");
        display_ = ":" + DisplayNumber();
        // The number comes out a moment before the server takes clients.
        ASSERT_TRUE(PollFor(kStartUp, [this] { return testing::DisplayAnswers(display_); }));
    }

    // The line of Xvfb's output that is only a number.
    std::string DisplayNumber() const {
        std::istringstream lines(logs_.Read("xvfb.log"));
        std::string line;
        while (std::getline(lines, line)) {
            if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
                return line;
            }
        }
        return {};
    }

    bool AsksAQuestion() const {
        for (const testing::ShownWindow& window : testing::ShownWindows(display_)) {
            if (window.dialog && window.title == "Rollavox") {
                return true;
            }
        }
        return false;
    }

    devices::testing::NoAudioServer machine_;
    testing::TempFolder logs_;
    std::unique_ptr<ChildProcess> server_;
    std::string display_;
};

TEST_F(RealProgram, WithoutAudioItAsksAboutTheFailedOpenAndEndsOnSigterm) {
    std::unique_ptr<ChildProcess> program;
    {
        const testing::ScopedEnvironment display("DISPLAY", display_);
        const testing::ScopedEnvironment platform("QT_QPA_PLATFORM", "xcb");
        program = std::make_unique<ChildProcess>(std::vector<std::string>{ROLLAVOX_BINARY},
                                                 logs_ / "rollavox.log");
    }
    ASSERT_TRUE(program->started());

    EXPECT_TRUE(PollFor(kStartUp, [&] { return AsksAQuestion() || !program->Running(); }));
    EXPECT_TRUE(AsksAQuestion()) << logs_.Read("xvfb.log");
    ASSERT_TRUE(program->Running()) << logs_.Read("rollavox.log");

    program->Stop();
    EXPECT_EQ(program->WaitForExit(0ms), 128 + SIGTERM);
    const std::string log = logs_.Read("rollavox.log");
    for (const char* fault : {"Sanitizer", "runtime error", "panic", "ALSA lib"}) {
        EXPECT_EQ(log.find(fault), std::string::npos) << log;
    }
    EXPECT_FALSE(machine_.jackServerStartTried());
}

}  // namespace
}  // namespace rollavox
