/*
 * Drives the Song Maker's window as a user would, with clicks, key presses and cursor moves, and
 * checks both what the window shows and what reaches the song making behind it. Widgets are found
 * by object name, so those names are part of what the tests depend on. The rig supplies a fake
 * clock and a player that only notes its calls, which lets a pass or a sync run without waiting
 * and puts taps on exact steps.
 */
#include "songmaker/SongMakerWindow.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>

#include "songmaker/SongMakingRig.h"
#include "support/FakeDialogs.h"
#include "support/FakeTime.h"
#include "support/SoundRig.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

class SongMakerWindowTest : public ::testing::Test, protected testing::SongMakingRig {
  protected:
    // A wrong name or type is reported with the name, but the test goes on and the null pointer is
    // returned, so a caller that uses the result would then crash.
    template <typename Widget>
    Widget* Find(const char* name) {
        auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QString Text(const char* name) { return Find<QLabel>(name)->text(); }
    void Click(const char* name) { QTest::mouseClick(Find<QPushButton>(name), Qt::LeftButton); }

    testing::FakeDialogs dialogs;
    SongMakerWindow window{making, dialogs};
};

TEST_F(SongMakerWindowTest, TheTempoShowsItsStepAndIsTheSongsOwnOnceAPassIsRecorded) {
    Find<QSpinBox>("Tempo")->setValue(120);
    EXPECT_EQ(Text("StepLength"), "a step of 125 ms");
    EXPECT_EQ(making.shape().StepMs(), 125);
    EXPECT_FALSE(Find<QPushButton>("Stop")->isEnabled());

    Click("Record");
    EXPECT_TRUE(metronome.running());
    EXPECT_FALSE(Find<QPushButton>("Record")->isEnabled());
    EXPECT_TRUE(Find<QPushButton>("Stop")->isEnabled());
    EXPECT_FALSE(Find<QSpinBox>("Tempo")->isEnabled());
    EXPECT_EQ(Text("NextStep"), "Listen to the count-in bar, then play from its next beat.");

    Click("Stop");
    EXPECT_FALSE(metronome.running());
    EXPECT_EQ(Text("Passes"), "1 pass recorded");
    auto* melody = Find<QComboBox>("MelodyPass");
    // One pass gives two entries, so entry 1 stands for pass 0. The signal is raised directly
    // because Qt sends activated only for a user's choice, not when code sets the index.
    ASSERT_EQ(melody->count(), 2);
    melody->activated(1);  // as a choice of the user
    EXPECT_EQ(making.recording().melodyPass(), 0);

    Click("Undo");
    EXPECT_EQ(Text("Passes"), "0 passes recorded");
    EXPECT_TRUE(Find<QSpinBox>("Tempo")->isEnabled());
    EXPECT_FALSE(Find<QPushButton>("Undo")->isEnabled());
}

TEST_F(SongMakerWindowTest, WordsTooLongForARollAreSaidOnTheLineOfWhatToDoNext) {
    Click("Record");
    Click("Stop");
    Find<QPlainTextEdit>("Words")->setPlainText(QStringLiteral("la la\n") + QString(70, 'a'));
    EXPECT_EQ(Text("NextStep"), "Line 2 has 70 characters; a line holds 63 at most.");
    EXPECT_EQ(making.words().lines().size(), 2U);
}

TEST_F(SongMakerWindowTest, SpaceTapsDuringSyncAndTheLineUnderTheCursorMovesAStep) {
    making.SetShape(SongShape::Of(120, 1));
    Click("Record");
    // Step 1 is at 17 x 125 = 2125 ms and the song lasts 2000 ms, so by 5000 ms the pass has ended
    // by itself and Stop is not needed.
    AdvanceTo(time, {&timer}, std::chrono::milliseconds(5000));
    auto* words = Find<QPlainTextEdit>("Words");
    words->setPlainText(QStringLiteral("one\n\ntwo"));
    EXPECT_FALSE(Find<QPushButton>("Earlier")->isEnabled());

    Click("Sync");
    EXPECT_FALSE(Find<QPushButton>("Save")->isEnabled());
    // Only the clock has to move, as the player works out the step from the time since PLAY: 125
    // ms is step 1 and 375 ms is step 3. The empty line between is not sung, so the second tap
    // goes to "two".
    time.Set(time.Now() + std::chrono::milliseconds(125));
    QTest::keyClick(words, Qt::Key_Space);
    time.Set(time.Now() + std::chrono::milliseconds(250));
    QTest::keyClick(words, Qt::Key_Space);
    QTest::keyClick(words, Qt::Key_A);
    EXPECT_EQ(words->toPlainText(), "one\n\ntwo");  // neither the taps nor other keys type
    Click("Stop");
    EXPECT_EQ(player.stops, 1);

    // The cursor on the third line of the text: the second sung line.
    QTextCursor cursor = words->textCursor();
    cursor.movePosition(QTextCursor::End);
    words->setTextCursor(cursor);
    EXPECT_EQ(Text("LineStep"), "Line 2 begins on step 3");
    Click("Later");
    Click("Later");
    EXPECT_EQ(Text("LineStep"), "Line 2 begins on step 5");
    Click("Earlier");
    EXPECT_EQ(making.words().StepOf(1), 4);
    // The cursor goes to the empty line, which has no step to show or move. It also puts the
    // cursor where the space is typed next.
    words->setTextCursor(QTextCursor(words->document()->findBlockByNumber(1)));
    EXPECT_EQ(Text("LineStep"), "");
    EXPECT_FALSE(Find<QPushButton>("Later")->isEnabled());

    // Outside SYNC, Space types.
    QTest::keyClick(words, Qt::Key_Space);
    EXPECT_EQ(words->toPlainText(), "one\n \ntwo");

    Click("Save");
    // No title was set, so the file name falls back to "Song".
    ASSERT_EQ(dialogs.messages.size(), 1U);
    EXPECT_TRUE(dialogs.messages[0].starts_with("Make a Song|The song is saved as \"Song.rvx\""))
        << dialogs.messages[0];
}

}  // namespace
}  // namespace rollavox
