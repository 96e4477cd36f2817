// A MIDI keyboard on a real input port, played into a pass of the Song Maker: a sender of the
// test's own on a private JACK server, read through RtMidi's JACK API as the program reads it,
// on fake time that moves only when the test lets it.
#include <RtMidi.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <algorithm>
#include <memory>
#include <thread>

#include "app/AppFixture.h"
#include "app/ProgramDriver.h"
#include "playback/SongRoll.h"
#include "sound/devices/JackPeer.h"
#include "sound/devices/PortInputs.h"

namespace rollavox {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;

const QString kMaker = QStringLiteral("Make a Song");
constexpr const char* kSenderName = "TestKeys:keys";

class MidiInputOnAPort : public testing::ApplicationTest {
  protected:
    void SetUp() override {
        peer_.StartForTest();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        sender_ = std::make_unique<RtMidiOut>(RtMidi::UNIX_JACK, "TestKeys");
        sender_->openVirtualPort("keys");
    }

    AppServices Services() {
        AppServices services = testing::ApplicationTest::Services();
        services.midiInput = &inputs_;
        return services;
    }

    template <typename Widget>
    static Widget* InMaker(const char* name) {
        return testing::ProgramDriver::Named<Widget>(kMaker, name);
    }

    // Sent on the port, then waited for until the program has played it.
    bool Key(int note, bool press) {
        const std::string heard = (press ? "90 " : "80 ") + Hex(note);
        const std::vector<std::uint8_t> message{static_cast<std::uint8_t>(press ? 0x90 : 0x80),
                                                static_cast<std::uint8_t>(note),
                                                static_cast<std::uint8_t>(press ? 100 : 0)};
        backend.ClearEvents();
        sender_->sendMessage(&message);
        return WaitFor([&] {
            const std::vector<std::string> sent = backend.MessageHex();
            return std::any_of(sent.begin(), sent.end(),
                               [&](const std::string& hex) { return hex.starts_with(heard); });
        });
    }
    static std::string Hex(int note) {
        return QStringLiteral("%1").arg(note, 2, 16, QLatin1Char('0')).toUpper().toStdString();
    }

    devices::testing::JackPeer peer_;
    std::unique_ptr<RtMidiOut> sender_;
    PortInputs inputs_;
};

TEST_F(MidiInputOnAPort, APassRecordsTheKeyboardsNotesOnTheirSteps) {
    Application app(Services());
    testing::ProgramDriver driver(app, fakeTime, fakeTimers, dialogs);
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(driver.Click("START"));
    ASSERT_TRUE(driver.Click("MIDI"));
    ASSERT_TRUE(driver.Choose(kSenderName));
    app.settings().hide();
    std::this_thread::sleep_for(300ms);  // the connection is made in a process cycle

    app.ShowSongMaker();
    QTest::keyClicks(InMaker<QLineEdit>("Title"), QStringLiteral("Port Song"));
    InMaker<QSpinBox>("Tempo")->setValue(120);  // a step of 125 ms
    InMaker<QSpinBox>("Bars")->setValue(1);
    ASSERT_TRUE(driver.ClickIn(kMaker, "RECORD"));
    const milliseconds start = driver.Now();
    const auto at = [&](milliseconds time) { driver.RunFor(start + time - driver.Now()); };
    const auto step = [](int n) { return milliseconds(2125 + 125 * (n - 1)); };
    at(step(1) - 30ms);
    ASSERT_TRUE(Key(60, true));
    at(step(3) - 10ms);
    ASSERT_TRUE(Key(60, false));
    at(step(5) + 40ms);
    ASSERT_TRUE(Key(62, true));
    at(step(7) + 50ms);
    ASSERT_TRUE(Key(62, false));
    at(step(17) + 10ms);
    ASSERT_TRUE(driver.ClickIn(kMaker, "SAVE"));

    // Each note on the step nearest its press, as long as to the step nearest its release (a
    // code's hundreds are the steps after the first).
    ProfileStore store;
    SongRoll roll(store, songFolder / "Port Song.rvx");
    EXPECT_EQ(roll.StepNoteCode(1, 1), 100 + 60);
    EXPECT_EQ(roll.StepNoteCode(5, 1), 100 + 62);
    for (const int empty : {2, 3, 4, 6, 7, 8}) {
        EXPECT_EQ(roll.StepNoteCode(empty, 1), -1) << empty;
    }
}

}  // namespace
}  // namespace rollavox
