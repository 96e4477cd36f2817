// The built program on an X display of its own: on a machine that cannot play audio it comes up
// with the question about the failed open and waits there; with a sound server it plays the
// start screen. Either way it ends cleanly when told to.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/XWindows.h"
#include "sound/MidiResult.h"
#include "sound/devices/NamedCase.h"
#include "sound/devices/NoAudioServer.h"
#include "sound/devices/PulseServer.h"
#include "sound/devices/SynthOutput.h"
#include "support/ChildProcess.h"
#include "support/PollFor.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

using namespace std::chrono_literals;
using devices::testing::CaseName;
using devices::testing::NamedCase;
using testing::ChildProcess;
using testing::PollFor;

// Generous: the program probes every sound system before it asks.
constexpr auto kStartUp = 15s;
constexpr auto kEnding = 5s;
// The synthesizer calls its sound lost after two silent seconds and tries it again every second.
constexpr auto kSoundNoticed = 8s;

// A private X server; Xvfb picks a free display itself and writes its number where its output
// goes.
class XServer {
  public:
    // Empty when the display answers; otherwise why not.
    std::string Start() {
        server_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"Xvfb", "-displayfd", "1", "-nolisten", "tcp", "-noreset"},
            logs_ / "xvfb.log");
        if (!PollFor(kStartUp, [this] { return !DisplayNumber().empty(); })) {
            return "Xvfb gave no display: " + logs_.Read("xvfb.log");
        }
        display_ = ":" + DisplayNumber();
        // The number comes out a moment before the server takes clients.
        if (!PollFor(kStartUp, [this] { return testing::DisplayAnswers(display_); })) {
            return "display " + display_ + " does not answer";
        }
        return {};
    }

    // The built program, started on this display with its output in `log`, its settings in a
    // config home of its own.
    std::unique_ptr<ChildProcess> Launch(const std::filesystem::path& log,
                                         const std::vector<std::string>& options = {}) const {
        const testing::ScopedEnvironment display("DISPLAY", display_);
        const testing::ScopedEnvironment platform("QT_QPA_PLATFORM", "xcb");
        const testing::ScopedEnvironment config("XDG_CONFIG_HOME", configHome_.path().string());
        std::vector<std::string> command{ROLLAVOX_BINARY};
        command.insert(command.end(), options.begin(), options.end());
        return std::make_unique<ChildProcess>(command, log);
    }
    std::filesystem::path SettingsFile() const {
        return configHome_ / "rollavox" / "rollavox.conf";
    }

    // The message boxes of the program shown now.
    int BoxesShown() const {
        const std::vector<testing::ShownWindow> windows = testing::ShownWindows(display_);
        return static_cast<int>(std::count_if(
            windows.begin(), windows.end(),
            [](const auto& window) { return window.dialog && window.title == "Rollavox"; }));
    }

  private:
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

    testing::TempFolder logs_;
    testing::TempFolder configHome_;
    std::unique_ptr<ChildProcess> server_;
    std::string display_;
};

void ExpectNoFaultsIn(const std::string& log) {
    for (const char* fault : {"Sanitizer", "runtime error", "panic", "ALSA lib"}) {
        EXPECT_EQ(log.find(fault), std::string::npos) << log;
    }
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
        const std::string failure = x_.Start();
        ASSERT_TRUE(failure.empty()) << failure;
    }

    devices::testing::NoAudioServer machine_;
    testing::TempFolder logs_;
    XServer x_;
};

TEST_F(RealProgram, WithoutAudioItAsksAboutTheFailedOpenAndEndsOnSigterm) {
    const auto program = x_.Launch(logs_ / "rollavox.log");
    ASSERT_TRUE(program->started());

    EXPECT_TRUE(PollFor(kStartUp, [&] { return x_.BoxesShown() == 1 || !program->Running(); }));
    EXPECT_EQ(x_.BoxesShown(), 1);
    ASSERT_TRUE(program->Running()) << logs_.Read("rollavox.log");

    program->Stop();
    EXPECT_EQ(program->WaitForExit(0ms), 128 + SIGTERM);
    ExpectNoFaultsIn(logs_.Read("rollavox.log"));
    EXPECT_FALSE(machine_.jackServerStartTried());
}

TEST_F(RealProgram, ResetSettingsForgetsTheFileBeforeTheWindowsComeUp) {
    std::filesystem::create_directories(x_.SettingsFile().parent_path());
    std::ofstream(x_.SettingsFile()) << "[Settings]\nInstrument=12\n";
    const auto program = x_.Launch(logs_ / "rollavox.log", {"--reset-settings"});
    ASSERT_TRUE(program->started());

    EXPECT_TRUE(PollFor(kStartUp, [&] { return x_.BoxesShown() == 1 || !program->Running(); }));
    EXPECT_FALSE(std::filesystem::exists(x_.SettingsFile()));
    ASSERT_TRUE(program->Running()) << logs_.Read("rollavox.log");
    program->Stop();
    EXPECT_EQ(program->WaitForExit(0ms), 128 + SIGTERM);
    ExpectNoFaultsIn(logs_.Read("rollavox.log"));
}

// The program on a machine whose sound server plays into nowhere.
class RealProgramWithSound : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing::OnPath("Xvfb")) {
            GTEST_SKIP() << "Xvfb is not installed";
        }
        const auto started = pulse_.Start();
        if (!started.failure.empty()) {
            GTEST_SKIP() << started.failure;
        }
        const std::string failure = x_.Start();
        ASSERT_TRUE(failure.empty()) << failure;
    }

    // Where the program keeps its lock and its cursor file.
    std::filesystem::path ProgramFolder() const { return pulse_.runtimeFolder() / "rollavox"; }

    devices::testing::PulseServer pulse_;
    testing::TempFolder logs_;
    XServer x_;
};

// The sound server goes in the middle of the intro tune and comes back: the program says so
// once, in a message that holds up nothing, and plays into the server again by itself.
TEST_F(RealProgramWithSound, ToldOnceWhenTheSoundServerGoesAndPlaysAgainWhenItIsBack) {
    const auto program = x_.Launch(logs_ / "rollavox.log");
    ASSERT_TRUE(PollFor(kStartUp, [&] {
        return std::filesystem::exists(ProgramFolder() / "Piano.ani") || !program->Running();
    }));
    ASSERT_TRUE(program->Running()) << logs_.Read("rollavox.log");
    ASSERT_GE(pulse_.PlayingStreams(), 1);

    pulse_.Kill();
    EXPECT_TRUE(PollFor(kSoundNoticed, [&] { return x_.BoxesShown() == 1; }));
    std::this_thread::sleep_for(2s);  // several tries to open the sound again
    EXPECT_EQ(x_.BoxesShown(), 1);

    ASSERT_TRUE(pulse_.Start().failure.empty());
    EXPECT_TRUE(PollFor(kSoundNoticed, [&] { return pulse_.PlayingStreams() >= 1; }));
    EXPECT_TRUE(PollFor(kSoundNoticed, [&] { return x_.BoxesShown() == 0; }));
    ASSERT_TRUE(program->Running()) << logs_.Read("rollavox.log");
    program->Stop();
    EXPECT_EQ(program->WaitForExit(0ms), 128 + SIGTERM);
    EXPECT_FALSE(program->endedBySignal());
    ExpectNoFaultsIn(logs_.Read("rollavox.log"));
}

struct SignalCase : NamedCase {
    int number;
};

class EndingOnASignal : public RealProgramWithSound,
                        public ::testing::WithParamInterface<SignalCase> {};

// In the middle of the intro tune, with the cursor trail running: the program ends by its own
// way out, with the status of the signal, and leaves neither its lock nor its cursor file.
TEST_P(EndingOnASignal, EndsInOrderAndLeavesNoFiles) {
    const auto program = x_.Launch(logs_ / "rollavox.log");
    const std::filesystem::path lock = ProgramFolder() / "rollavox.lock";
    const std::filesystem::path cursor = ProgramFolder() / "Piano.ani";
    ASSERT_TRUE(
        PollFor(kStartUp, [&] { return std::filesystem::exists(cursor) || !program->Running(); }));
    ASSERT_TRUE(program->Running()) << logs_.Read("rollavox.log");
    EXPECT_TRUE(std::filesystem::exists(lock));
    EXPECT_GE(pulse_.PlayingStreams(), 1);  // the synthesizer, and the tone's sound card

    program->Signal(GetParam().number);
    EXPECT_EQ(program->WaitForExit(kEnding), 128 + GetParam().number);
    EXPECT_FALSE(program->endedBySignal());
    EXPECT_FALSE(std::filesystem::exists(lock));
    EXPECT_FALSE(std::filesystem::exists(cursor));
    ExpectNoFaultsIn(logs_.Read("rollavox.log"));
}

INSTANTIATE_TEST_SUITE_P(Signals, EndingOnASignal,
                         ::testing::Values(SignalCase{{"Term"}, SIGTERM},
                                           SignalCase{{"Interrupt"}, SIGINT},
                                           SignalCase{{"HangUp"}, SIGHUP}),
                         CaseName{});

}  // namespace
}  // namespace rollavox
