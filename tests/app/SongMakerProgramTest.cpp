#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTest>
#include <map>

#include "app/AppFixture.h"
#include "app/ProgramDriver.h"
#include "playback/SongRoll.h"
#include "sound/KeyTables.h"
#include "windows/OnScreenKeyboard.h"
#include "windows/PianoKey.h"

namespace rollavox {
namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using StepNotes = std::map<int, std::vector<std::string>>;

const QString kMaker = QStringLiteral("Make a Song");

// A note struck on channel 1, as Struck gives it.
std::string Hex(int note) {
    return QStringLiteral("90 %1").arg(note, 2, 16, QLatin1Char('0')).toUpper().toStdString();
}

// A note on Q, W and E, and a chord on R.
constexpr const char* kKeyMap =
    "[Q]\r\n1=60\r\n[W]\r\n1=62\r\n[E]\r\n1=64\r\n[R]\r\n1=60\r\n2=64\r\n3=67\r\n";

class SongMakerProgramTest : public testing::ApplicationTest {
  protected:
    template <typename Widget>
    static Widget* Find(const char* name) {
        return testing::ProgramDriver::Named<Widget>(kMaker, name);
    }
    // Lets time pass until this long after the start.
    static void RunUntil(testing::ProgramDriver& driver, milliseconds start, milliseconds at) {
        driver.RunFor(start + at - driver.Now());
    }
    // A computer key pressed or let go where the Song Maker has its focus.
    static void Key(Qt::Key key, bool press) {
        QWidget* words = Find<QPlainTextEdit>("Words");
        if (press) {
            QTest::keyPress(words, key);
        } else {
            QTest::keyRelease(words, key);
        }
    }
    // The notes struck since the last look, as "90 3C".
    std::vector<std::string> Struck() {
        std::vector<std::string> struck;
        for (const std::string& hex : NotesOn()) {
            struck.push_back(hex.substr(0, 5));
        }
        backend.ClearEvents();
        return struck;
    }
};

TEST_F(SongMakerProgramTest, ASongRecordedFromTheKeysSyncedAndSavedPlaysAsRecordedInTheMainWindow) {
    folder.Write("KeyMap.ini", kKeyMap);
    Application app(Services());
    testing::ProgramDriver driver(app, fakeTime, fakeTimers, dialogs);
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(driver.Click("START"));
    app.ShowSongMaker();

    // Typed while nothing records, the letters go to the title: its "e" plays nothing.
    QTest::keyClicks(Find<QLineEdit>("Title"), QStringLiteral("Made Song"));
    Find<QSpinBox>("Tempo")->setValue(120);  // a step of 125 ms
    Find<QSpinBox>("Bars")->setValue(1);
    EXPECT_EQ(Find<QLineEdit>("Title")->text(), "Made Song");
    EXPECT_TRUE(Struck().empty());

    // After a bar of count-in, step 1 is 17 steps from RECORD.
    ASSERT_TRUE(driver.ClickIn(kMaker, "RECORD"));
    const milliseconds start = driver.Now();
    const auto step = [](int n) { return milliseconds(2125 + 125 * (n - 1)); };
    RunUntil(driver, start, step(1) - 30ms);  // a little early
    Key(Qt::Key_Q, true);
    EXPECT_EQ(Struck(), (std::vector<std::string>{"90 3C"}));  // heard as always
    RunUntil(driver, start, step(3) - 10ms);
    Key(Qt::Key_Q, false);
    RunUntil(driver, start, step(5) + 20ms);
    Key(Qt::Key_W, true);
    RunUntil(driver, start, step(6));
    Key(Qt::Key_W, false);
    RunUntil(driver, start, step(9) + 10ms);
    Key(Qt::Key_R, true);
    RunUntil(driver, start, step(12));
    Key(Qt::Key_R, false);
    RunUntil(driver, start, step(13));
    emit app.piano().keyPressed(30);  // the mouse on the main window's keys
    RunUntil(driver, start, step(14));
    emit app.piano().keyReleased(30);
    RunUntil(driver, start, step(17) + 10ms);
    EXPECT_TRUE(Find<QPushButton>("Record")->isEnabled());  // the pass is over

    // A second pass is played over the first, heard from its step 1; taken back, it leaves the
    // song as it was.
    ASSERT_TRUE(driver.ClickIn(kMaker, "RECORD"));
    const milliseconds second = driver.Now();
    Struck();
    RunUntil(driver, second, step(1) + 5ms);
    EXPECT_EQ(Struck(), (std::vector<std::string>{Hex(60)}));
    ASSERT_TRUE(driver.ClickIn(kMaker, "STOP"));
    ASSERT_TRUE(driver.ClickIn(kMaker, "UNDO"));

    // SYNC at the tempo setting, 15 ms a step slower: step 1 sounds a step of 140 ms later, and
    // Space taps lines 1 and 2 on steps 1 and 9 as they are heard.
    ASSERT_TRUE(driver.Click("MIDI"));
    ASSERT_TRUE(driver.Choose("Slower"));
    Find<QPlainTextEdit>("Words")->setPlainText(QStringLiteral("first line\nsecond line"));
    ASSERT_TRUE(driver.ClickIn(kMaker, "SYNC"));
    const milliseconds synced = driver.Now();
    RunUntil(driver, synced, 140ms + 20ms);
    Key(Qt::Key_Space, true);
    Key(Qt::Key_Space, false);
    RunUntil(driver, synced, 140ms + 8 * 140ms - 30ms);
    Key(Qt::Key_Space, true);
    Key(Qt::Key_Space, false);
    EXPECT_EQ(Find<QPlainTextEdit>("Words")->toPlainText(), "first line\nsecond line");
    RunUntil(driver, synced, 3000ms);  // the song ends
    EXPECT_TRUE(Find<QPushButton>("Sync")->isEnabled());

    ASSERT_TRUE(driver.ClickIn(kMaker, "SAVE"));
    const std::filesystem::path saved = songFolder / "Made Song.rvx";
    ASSERT_EQ(dialogs.messages,
              (std::vector<std::string>{"Make a Song|The song is saved as \"Made Song.rvx\" in " +
                                        songFolder.string() +
                                        ". OPEN it in the main window to sing it."}));
    ProfileStore store;
    SongRoll roll(store, saved);
    EXPECT_EQ(roll.SongTitle(), "Made Song");
    EXPECT_EQ(roll.StepLyricLine(1), 1);
    EXPECT_EQ(roll.StepLyricLine(9), 3);

    // OPEN and PLAY in the main window: the notes of the pass on their steps.
    chosenRoll = saved.string();
    ASSERT_TRUE(driver.Click("OPEN"));
    Struck();
    ASSERT_TRUE(driver.Click("PLAY"));
    StepNotes played;
    for (int n = 1; n <= 16; ++n) {
        ASSERT_TRUE(driver.Fire(timer_names::kStep)) << n;
        if (auto notes = Struck(); !notes.empty()) {
            played[n] = notes;
        }
    }
    EXPECT_EQ(played, (StepNotes{{1, {Hex(60)}},
                                 {5, {Hex(62)}},
                                 {9, {Hex(60), Hex(64), Hex(67)}},
                                 {13, {Hex(KeyIndexToNote(30))}}}));
}

// A keyboard on a MIDI input port, its notes handed over from a thread of the port's own: heard
// and lit at once outside a pass, and recorded during one as the computer keys are.
TEST_F(SongMakerProgramTest, NotesFromAMidiInputAreHeardLitAndRecordedAsKeysAre) {
    inputs.names = {"Keys:out"};
    Application app(Services());
    testing::ProgramDriver driver(app, fakeTime, fakeTimers, dialogs);
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(driver.Click("START"));
    ASSERT_TRUE(driver.Click("MIDI"));
    ASSERT_TRUE(driver.Choose("Keys:out"));
    app.settings().hide();
    const auto play = [this](int note, bool started) {
        inputs.Play({.note = note, .started = started});
        QCoreApplication::processEvents();
    };
    const auto lit = [&app](int note) {
        return app.piano().keys().key(NoteToKeyIndex(note)).isLit();
    };

    Struck();
    play(67, true);
    EXPECT_EQ(Struck(), (std::vector<std::string>{Hex(67)}));
    EXPECT_TRUE(lit(67));
    play(67, false);
    EXPECT_FALSE(lit(67));

    app.ShowSongMaker();
    QTest::keyClicks(Find<QLineEdit>("Title"), QStringLiteral("Keyboard Song"));
    Find<QSpinBox>("Tempo")->setValue(120);  // a step of 125 ms
    Find<QSpinBox>("Bars")->setValue(1);
    ASSERT_TRUE(driver.ClickIn(kMaker, "RECORD"));
    const milliseconds start = driver.Now();
    const auto step = [](int n) { return milliseconds(2125 + 125 * (n - 1)); };
    RunUntil(driver, start, step(1) - 30ms);
    play(60, true);
    RunUntil(driver, start, step(3) - 10ms);
    play(60, false);
    RunUntil(driver, start, step(5) + 40ms);
    play(62, true);
    play(65, true);  // a chord
    RunUntil(driver, start, step(7));
    play(62, false);
    play(65, false);
    RunUntil(driver, start, step(9) - 40ms);  // nearer step 9 than step 8
    play(64, true);
    RunUntil(driver, start, step(10));
    play(64, false);
    RunUntil(driver, start, step(17) + 10ms);
    ASSERT_TRUE(driver.ClickIn(kMaker, "SAVE"));

    // Played in the main window: each note on the step nearest its press.
    chosenRoll = (songFolder / "Keyboard Song.rvx").string();
    ASSERT_TRUE(driver.Click("OPEN"));
    ASSERT_TRUE(driver.Click("PLAY"));
    Struck();
    StepNotes played;
    for (int n = 1; n <= 16; ++n) {
        ASSERT_TRUE(driver.Fire(timer_names::kStep)) << n;
        if (auto notes = Struck(); !notes.empty()) {
            played[n] = notes;
        }
    }
    EXPECT_EQ(played, (StepNotes{{1, {Hex(60)}}, {5, {Hex(62), Hex(65)}}, {9, {Hex(64)}}}));
}

TEST_F(SongMakerProgramTest, ClosingWithUnsavedWorkAsksAndKeepsItUnlessTheUserLetsItGo) {
    folder.Write("KeyMap.ini", kKeyMap);
    Application app(Services());
    testing::ProgramDriver driver(app, fakeTime, fakeTimers, dialogs);
    ASSERT_TRUE(app.Start());
    app.ShowSongMaker();
    auto* maker = Find<QPlainTextEdit>("Words")->window();
    EXPECT_TRUE(maker->close());  // nothing to lose
    EXPECT_TRUE(dialogs.questions.empty());

    app.ShowSongMaker();
    Find<QPlainTextEdit>("Words")->setPlainText(QStringLiteral("some words"));
    driver.Answer(false);
    EXPECT_FALSE(maker->close());
    EXPECT_EQ(
        dialogs.questions,
        (std::vector<std::string>{"The song is not saved. Close the Song Maker and let it go?"}));
    EXPECT_EQ(Find<QPlainTextEdit>("Words")->toPlainText(), "some words");
    driver.Answer(true);
    EXPECT_TRUE(maker->close());
    app.ShowSongMaker();
    EXPECT_EQ(Find<QPlainTextEdit>("Words")->toPlainText(), "");
    EXPECT_FALSE(Find<QPushButton>("Undo")->isEnabled());
}

// Its tune would sound through what the user plays and records.
TEST_F(SongMakerProgramTest, TheStartScreenFallsSilentForTheSongMaker) {
    {
        Application app(Services());
        testing::ProgramDriver driver(app, fakeTime, fakeTimers, dialogs);
        ASSERT_TRUE(app.Start());
        ASSERT_TRUE(driver.Armed(timer_names::kIntro));
        app.ShowSongMaker();
        EXPECT_FALSE(driver.Armed(timer_names::kIntro));
    }
    // Asked for at the start, before the devices open.
    Application app(Services());
    testing::ProgramDriver driver(app, fakeTime, fakeTimers, dialogs);
    app.ShowSongMaker();
    ASSERT_TRUE(app.Start());
    EXPECT_TRUE(app.opening().isVisible());
    EXPECT_FALSE(driver.Armed(timer_names::kIntro));
}

TEST_F(SongMakerProgramTest, ExitAsksBeforeASongNotSavedIsLetGo) {
    Application app(Services());
    testing::ProgramDriver driver(app, fakeTime, fakeTimers, dialogs);
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(driver.Click("START"));
    app.ShowSongMaker();
    auto* maker = Find<QPlainTextEdit>("Words")->window();
    Find<QPlainTextEdit>("Words")->setPlainText(QStringLiteral("some words"));

    driver.Answer(false);
    ASSERT_TRUE(driver.Click("EXIT"));
    EXPECT_EQ(dialogs.questions.size(), 1U);
    EXPECT_TRUE(app.piano().isVisible());
    EXPECT_TRUE(maker->isVisible());
    EXPECT_FALSE(app.exitOffer().isVisible());
    EXPECT_EQ(Find<QPlainTextEdit>("Words")->toPlainText(), "some words");

    driver.Answer(true);
    ASSERT_TRUE(driver.Click("EXIT"));
    EXPECT_EQ(dialogs.questions.size(), 2U);
    EXPECT_FALSE(maker->isVisible());
    EXPECT_TRUE(app.exitOffer().isVisible());
}

}  // namespace
}  // namespace rollavox
