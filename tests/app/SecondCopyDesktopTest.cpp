// Two copies of the built program under a real window manager: a second copy brings the first
// forward, and a song named to it opens in the first copy's main window, which becomes active.
#include <gtest/gtest.h>

#include <QLabel>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "app/DesktopFixture.h"
#include "sound/devices/PulseServer.h"
#include "support/ChildProcess.h"
#include "support/PollFor.h"
#include "support/ScopedEnvironment.h"
#include "support/SmfBuilder.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using testing::ChildProcess;

class SecondCopy : public testing::DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        // With a sound server the first copy starts without a question.
        const auto started = pulse.Start();
        if (!started.failure.empty()) {
            GTEST_SKIP() << started.failure;
        }
        const std::string failure = desktop().StartWindowManager();
        ASSERT_TRUE(failure.empty()) << failure;
        testing::SmfBuilder smf(1, 480);
        smf.AddTrack().TrackName(0, "Greeting").Tempo(0, 500000);
        smf.AddTrack().Lyric(0, "Hel").NoteOn(0, 0, 72).NoteOff(480, 0, 72);
        const testing::Bytes bytes = smf.Build();
        work.Write("greeting.mid", std::string(bytes.begin(), bytes.end()));
    }

    std::unique_ptr<ChildProcess> Copy(const std::vector<std::string>& arguments,
                                       const char* log) const {
        std::vector<std::string> command{ROLLAVOX_BINARY};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return std::make_unique<ChildProcess>(command, work / log);
    }
    // Another program's window, made active as a taskbar makes it.
    bool OtherProgramActive() {
        other.setWindowTitle(QStringLiteral("Other program"));
        other.resize(300, 200);
        other.show();
        return QTest::qWaitForWindowExposed(&other) &&
               desktop().Xdotool({"windowactivate", std::to_string(XId(other))}) &&
               Settles([this] { return Active(other); });
    }
    std::uint32_t ActiveNow() const { return testing::ActiveWindow(display()); }

    devices::testing::PulseServer pulse;
    testing::TempFolder work;
    testing::ScopedEnvironment data{"XDG_DATA_HOME", (work / "data").string()};
    QLabel other;
};

TEST_F(SecondCopy, BringsTheFirstForwardAndOpensTheSongInItsMainWindow) {
    const auto first = Copy({}, "first.log");
    ASSERT_TRUE(testing::PollFor(15s, [&] {
        return fs::exists(pulse.runtimeFolder() / "rollavox" / "rollavox.socket");
    })) << work.Read("first.log");
    // The start screen is the active window once the start-up's windows have settled.
    QTest::qWait(1500);
    const std::uint32_t startScreen = ActiveNow();
    ASSERT_NE(startScreen, 0u);

    ASSERT_TRUE(OtherProgramActive());
    EXPECT_EQ(Copy({}, "second.log")->WaitForExit(5s), 0);
    EXPECT_TRUE(Settles([&] { return ActiveNow() == startScreen; }));

    ASSERT_TRUE(OtherProgramActive());
    EXPECT_EQ(Copy({(work / "greeting.mid").string()}, "third.log")->WaitForExit(5s), 0);
    EXPECT_TRUE(Settles([&] {
        return ActiveNow() != startScreen && ActiveNow() != XId(other) && ActiveNow() != 0;
    }));
    EXPECT_TRUE(fs::exists(work / "data/rollavox/songs/greeting.rvx"));
    EXPECT_TRUE(first->Running()) << work.Read("first.log");
}

}  // namespace
}  // namespace rollavox
