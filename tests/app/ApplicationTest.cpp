#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>

#include "app/AppFixture.h"
#include "sound/MidiResult.h"
#include "support/LabelClicks.h"
#include "support/ScopedEnvironment.h"
#include "windows/LyricsBox.h"
#include "windows/TransportLabel.h"

namespace rollavox {
namespace {

using testing::ApplicationTest;

TEST_F(ApplicationTest, StartUpOpensTheMapperThenSetsTheFirstInstrument) {
    backend.portNames = {"Port A", "Port B"};
    Application app(Services());
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(backend.openDevice(), kBuiltInSynthDevice);
    EXPECT_EQ(app.output().deviceCount(), 2);
    // Nothing is selected when the device opens, so the only program changes come after it.
    EXPECT_EQ(backend.MessageHex(), (std::vector<std::string>{"C0 00", "C0 00"}));
    EXPECT_EQ(app.midi().midiChannel(), 0);
    EXPECT_EQ(app.midi().testBaseNote(), 60);
    EXPECT_EQ(app.midi().noteVelocity(), 127);
    EXPECT_TRUE(app.opening().isVisible());
    EXPECT_TRUE(dialogs.questions.empty());
}

TEST_F(ApplicationTest, AFailedOpenOutsideTheSpeakerFamilyEndsOnNo) {
    backend.openResults[kBuiltInSynthDevice] = midi_result::kAllocated;
    Application app(Services());
    EXPECT_FALSE(app.Start());
    EXPECT_EQ(dialogs.questions.size(), 1u);
    EXPECT_FALSE(app.opening().isVisible());
}

TEST_F(ApplicationTest, AFailedOpenOnTheSpeakerFamilyGoesOnWithTheSpeaker) {
    family = OsVersion::kSpeakerFamily;
    backend.openResults[kBuiltInSynthDevice] = midi_result::kAllocated;
    Application app(Services());
    EXPECT_TRUE(app.Start());
    EXPECT_TRUE(app.state().pcSpeakerMode);
    EXPECT_TRUE(app.opening().isVisible());
}

// Yes asks for the sound settings and ends the program, whichever family it is.
TEST_F(ApplicationTest, AFailedOpenAnsweredYesEnds) {
    dialogs.answerYes = true;
    backend.openResults[kBuiltInSynthDevice] = midi_result::kNoDriver;
    for (int platform : {OsVersion::kNoSpeakerFamily, OsVersion::kSpeakerFamily}) {
        family = platform;
        soundSettingsStarts = 0;
        Application app(Services());
        EXPECT_FALSE(app.Start()) << platform;
        EXPECT_TRUE(app.ended()) << platform;
        EXPECT_EQ(soundSettingsStarts, 1) << platform;
        EXPECT_FALSE(app.opening().isVisible()) << platform;
    }
}

TEST_F(ApplicationTest, ASongOpensPlaysAndEndsInTheMainWindow) {
    chosenRoll = folder.Write("song.rvx", kFourStepSong).string();
    Application app(Services());
    ASSERT_TRUE(app.Start());
    testing::ClickLabel(app.opening(), "START");
    ASSERT_TRUE(app.piano().isVisible());
    EXPECT_FALSE(app.opening().isVisible());

    emit app.piano().openClicked();
    EXPECT_EQ(app.piano().lyrics().toPlainText().toStdString(),
              "Test Song\nfirst line\nsecond line\n");
    backend.ClearEvents();
    emit app.piano().playClicked();
    ASSERT_TRUE(WaitFor([&] { return NotesOn().size() == 4; }));
    EXPECT_EQ(NotesOn(), (std::vector<std::string>{"90 3C 78", "90 3E 78", "90 40 78",
                                                   "90 41 78"}));  // 120: the main window is active
    ASSERT_TRUE(WaitFor([&] { return app.state().currentStep == 0; }));
    EXPECT_EQ(app.piano().lyrics().textCursor().selectedText().toStdString(), "ROLLAVOX");
}

// The port goes once the song has begun: every call on it fails from then on, even the
// silencing and the close at the exit.
TEST_F(ApplicationTest, APortThatVanishesInMidSongLetsTheSongEndAndTheProgramExit) {
    chosenRoll = folder.Write("song.rvx", kFourStepSong).string();
    Application app(Services());
    ASSERT_TRUE(app.Start());
    testing::ClickLabel(app.opening(), "START");
    emit app.piano().openClicked();
    backend.ClearEvents();
    emit app.piano().playClicked();
    ASSERT_TRUE(WaitFor([&] { return !NotesOn().empty(); }));
    backend.shortResult = midi_result::kError;
    backend.longResult = midi_result::kError;
    backend.resetResult = midi_result::kError;
    backend.closeResult = midi_result::kError;

    ASSERT_TRUE(WaitFor([&] { return app.state().currentStep == 0; }));
    EXPECT_EQ(app.piano().lyrics().textCursor().selectedText().toStdString(), "ROLLAVOX");
    EXPECT_TRUE(app.piano().label(TransportLabelId::Open).isEnabled());
    EXPECT_FALSE(app.piano().label(TransportLabelId::Pause).isEnabled());

    emit app.piano().exitClicked();
    EXPECT_TRUE(app.exitOffer().isVisible());
    EXPECT_FALSE(app.ended());
}

// No Intro roll beside the program and nowhere private to put the cursor file: the start screen
// stays silent and still, and a song plays as always.
TEST_F(ApplicationTest, WithoutIntroOrATempFolderTheStartScreenStillLeadsToASong) {
    testing::ScopedEnvironment noRuntime("XDG_RUNTIME_DIR", std::nullopt);
    testing::ScopedEnvironment noTemp("TMPDIR", (folder / "missing").string());
    chosenRoll = folder.Write("song.rvx", kFourStepSong).string();
    Application app(Services());
    ASSERT_TRUE(app.Start());
    EXPECT_TRUE(app.opening().isVisible());
    QTest::qWait(600);  // a few beats of the intro tune
    EXPECT_TRUE(NotesOn().empty());

    testing::ClickLabel(app.opening(), "START");
    ASSERT_TRUE(app.piano().isVisible());
    emit app.piano().openClicked();
    emit app.piano().playClicked();
    EXPECT_TRUE(WaitFor([&] { return NotesOn().size() == 4; }));
    EXPECT_TRUE(dialogs.messages.empty());
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        files.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(files, std::vector<std::string>{"song.rvx"});
}

TEST_F(ApplicationTest, ExitFromTheMainWindowClosesThePortAndOffersTheOrderForm) {
    Application app(Services());
    ASSERT_TRUE(app.Start());
    testing::ClickLabel(app.opening(), "START");
    backend.ClearEvents();
    emit app.piano().exitClicked();
    ASSERT_FALSE(backend.events().empty());
    EXPECT_EQ(backend.events().front().kind, RecordingMidiBackend::Kind::Reset);
    EXPECT_FALSE(backend.isOpen());
    EXPECT_TRUE(app.exitOffer().isVisible());
    EXPECT_FALSE(app.ended());
}

TEST_F(ApplicationTest, ExitFromTheStartScreenClosesThePortAndOffersTheOrderForm) {
    Application app(Services());
    ASSERT_TRUE(app.Start());
    testing::ClickLabel(app.opening(), "EXIT");
    EXPECT_FALSE(backend.isOpen());
    EXPECT_TRUE(app.exitOffer().isVisible());
    EXPECT_FALSE(app.opening().isVisible());
}

// The built-in synthesizer's sound goes in mid-song: one message says so without stopping the
// song, and goes when the sound is back; a later loss is told again.
TEST_F(ApplicationTest, ALostSoundIsToldOnceWhileTheSongPlaysOn) {
    const auto notices = [] {
        int shown = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            const auto* box = qobject_cast<QMessageBox*>(window);
            shown += box && box->isVisible() && box->text() == SoundLossNotice::kText;
        }
        return shown;
    };
    // Thirty steps of 100 ms, a note each.
    std::string song = "[0]\nTitle=Long Song\nLines=0\nTempo=100\nLength=30\n";
    for (int step = 1; step <= 30; ++step) {
        song += "[" + std::to_string(step) + "]\n1=" + std::to_string(40 + step) + "\n";
    }
    chosenRoll = folder.Write("song.rvx", song).string();
    Application app(Services());
    ASSERT_TRUE(app.Start());
    testing::ClickLabel(app.opening(), "START");
    emit app.piano().openClicked();
    emit app.piano().playClicked();
    soundLost = true;
    ASSERT_TRUE(WaitFor([&] { return notices() == 1; }));
    EXPECT_FALSE(app.soundLossNotice().shown()->isModal());
    const std::size_t notesBefore = NotesOn().size();
    ASSERT_LT(notesBefore, 30u) << "the song should still be playing";
    EXPECT_TRUE(WaitFor([&] { return NotesOn().size() > notesBefore; }));

    app.soundLossNotice().shown()->close();  // the user has read it
    QTest::qWait(600);
    EXPECT_EQ(notices(), 0);

    soundLost = false;
    QTest::qWait(600);
    soundLost = true;
    EXPECT_TRUE(WaitFor([&] { return notices() == 1; }));
    soundLost = false;
    EXPECT_TRUE(WaitFor([&] { return notices() == 0; }));
}

TEST_F(ApplicationTest, ActivatingAWindowSetsTheVelocityTo120) {
    Application app(Services());
    ASSERT_TRUE(app.Start());
    app.midi().SetNoteVelocity(30);
    emit app.piano().activated();
    EXPECT_EQ(app.midi().noteVelocity(), 120);
}

}  // namespace
}  // namespace rollavox
