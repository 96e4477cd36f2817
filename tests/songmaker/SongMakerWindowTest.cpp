#include "songmaker/SongMakerWindow.h"

#include <gtest/gtest.h>
#include <QSignalSpy>
#include <QTest>

#include "songmaker/ListeningPlayer.h"
#include "support/FakeDialogs.h"
#include "support/FakeTime.h"
#include "support/SoundRig.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

class SongMakerWindowTest : public ::testing::Test {
  protected:
    template <typename Widget>
    Widget* Find(const char* name) {
        auto* widget = window.findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    QString Text(const char* name) { return Find<QLabel>(name)->text(); }
    void Click(const char* name) { QTest::mouseClick(Find<QPushButton>(name), Qt::LeftButton); }

    testing::FakeClock time;
    testing::FakeTimer timer;
    testing::SoundRig rig{&time};
    PlaybackState state;
    Metronome metronome{{rig.midi, rig.tone, state, time, timer}};
    testing::ListeningPlayer player{time};
    testing::TempFolder folder;
    SongFolder songs{folder / "songs"};
    SongMaking making{{metronome, player, songs, time}};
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

}  // namespace
}  // namespace rollavox
