/*
 * Runs the real transpose window under Qt with simulated keys and clicks, and checks its layout,
 * its caption and the shift it writes to the playback state. The window reads the key from the
 * roll and shares the state with the test, so a result is read from state.transpose after a button
 * and from the bar after the next showing. Most checks therefore follow a cycle of show, move,
 * click or hide, and show again. The window must be exposed before keys and clicks are sent to it.
 */
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTest>

#include "settings/KeySetWindow.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

class KeySetWindowTest : public ::testing::Test {
  protected:
    template <class T>
    T* Find(const char* name) {
        // A wrong object name gives null. The expectation records the name but does not stop the
        // test, so a caller that uses the result at once would still crash.
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QScrollBar* Bar() { return Find<QScrollBar>("KeyScroll"); }
    QString Caption() { return Find<QLabel>("OldKey")->text(); }
    void Open(const std::string& key) {
        roll.SetSongPath(folder.Write("song.rvx", "[0]\nTempo=100\nKey=" + key + "\n"));
    }
    void ShowWindow() {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    void Click(const char* button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
    // The user drags the bar to a value.
    void MoveBar(int value) {
        // Home gives a known start whatever the bar showed before, and each Right adds one. For 3
        // that makes nine presses, from -6 up to 3; for -6 the loop does not run.
        QTest::keyClick(Bar(), Qt::Key_Home);  // to -6
        for (int step = -6; step < value; ++step) {
            QTest::keyClick(Bar(), Qt::Key_Right);
        }
    }

    // The order matters: the roll is built on the store, and the window on the state and the roll.
    // Members are destroyed in reverse, so the window goes first.
    testing::TempFolder folder;
    ProfileStore store;
    SongRoll roll{store};
    PlaybackState state;
    KeySetWindow window{state, roll};
};

TEST_F(KeySetWindowTest, TakesItsShareOfTheScreen) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    ShowWindow();
    EXPECT_EQ(window.windowTitle(), "Transpose key up or down by half steps.");
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    // On a screen of 1000 by 800 this gives a window of 600 by 400 placed at 200, 80. Equal
    // minimum and maximum sizes keep the user from resizing it.
    EXPECT_EQ(window.size(), QSize(qRound(0.6 * screen.width()), qRound(0.5 * screen.height())));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.pos(), QPoint(qRound(0.2 * screen.width()), qRound(0.1 * screen.height())));

    EXPECT_EQ(Find<QLabel>("KeyScale")->text(),
              "-6    -5    -4    -3   -2    -1     0     1     2     3     4     5     6");
    EXPECT_EQ(Bar()->minimum(), -6);
    EXPECT_EQ(Bar()->maximum(), 6);
}

TEST_F(KeySetWindowTest, EachShowingNamesTheKeyOfTheRollOpenThen) {
    ShowWindow();
    EXPECT_EQ(Caption(), "Original Key is C");
    window.hide();
    Open("Bb");
    ShowWindow();
    EXPECT_EQ(Caption(), "Original Key is Bb");
    window.hide();
    Open("<b>G</b>");  // shown as it is written
    ShowWindow();
    EXPECT_EQ(Find<QLabel>("OldKey")->textFormat(), Qt::PlainText);
    EXPECT_EQ(Caption(), "Original Key is <b>G</b");  // seven characters at most
}

TEST_F(KeySetWindowTest, OkTakesTheBarCancelClearsAndTheBarShowsTheShiftAtTheNextShowing) {
    struct Case {
        const char* what;
        int moved;
        const char* button;
        int transpose;
    };
    // The cases share one window and build on each other: the cancel follows a shift of 3, so its
    // 0 shows that Cancel clears the shift instead of keeping the earlier one.
    const Case steps[] = {
        {"ok at the bottom", -6, "KeyOk", -6},
        {"ok 3", 3, "KeyOk", 3},
        {"cancel after an ok", 5, "KeyCancel", 0},
        {"ok at the top", 6, "KeyOk", 6},
    };
    for (const Case& step : steps) {
        SCOPED_TRACE(step.what);
        ShowWindow();
        MoveBar(step.moved);
        EXPECT_EQ(Bar()->value(), step.moved);
        Click(step.button);
        EXPECT_TRUE(window.isHidden());
        EXPECT_EQ(state.transpose, step.transpose);
        ShowWindow();
        EXPECT_EQ(Bar()->value(), step.transpose);
        window.hide();
    }
}

TEST_F(KeySetWindowTest, ResetOnTheMainWindowWhileHiddenPutsTheBarToZero) {
    ShowWindow();
    MoveBar(3);
    Click("KeyOk");
    state.transpose = 0;
    window.ClearTransposition();
    ShowWindow();
    EXPECT_EQ(Bar()->value(), 0);
    // OK without moving the bar would write the old 3 back if the bar had kept it.
    Click("KeyOk");
    EXPECT_EQ(state.transpose, 0);
}

TEST_F(KeySetWindowTest, TheCloseBoxKeepsTheShiftAndThePlaceIsTakenAgainNextTime) {
    ShowWindow();
    const QPoint designed = window.pos();
    MoveBar(-2);
    Click("KeyOk");
    ShowWindow();
    MoveBar(4);  // not taken: the window is closed with its close box
    window.move(designed + QPoint(40, 30));
    window.hide();
    ShowWindow();
    EXPECT_EQ(window.pos(), designed + QPoint(40, 30));  // hidden, not closed: it stays

    EXPECT_TRUE(window.close());
    EXPECT_EQ(state.transpose, -2);
    ShowWindow();
    EXPECT_EQ(window.pos(), designed);
    EXPECT_EQ(Bar()->value(), -2);
}

}  // namespace
}  // namespace rollavox
