#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTest>

#include "app/Application.h"
#include "lyrics/LyricsBox.h"
#include "sound/MidiResult.h"
#include "sound/RecordingMidiBackend.h"
#include "sound/RecordingToneOut.h"
#include "support/LabelClicks.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

class RecordingDialogs final : public Dialogs {
  public:
    bool AskYesNo(const std::string& text) override {
        questions.push_back(text);
        return false;
    }
    void ShowMessage(const std::string& text, const std::string& title) override {
        messages.push_back(text);
    }
    std::vector<std::string> questions;
    std::vector<std::string> messages;
};

class ApplicationTest : public ::testing::Test {
  protected:
    AppServices Services() {
        return AppServices{
            .midiBackend = backend,
            .tone = tone,
            .platformFamily = family,
            .programFolder = folder.path(),
            .dialogs = dialogs,
            .startSoundSettings = [] { return false; },
            .startVolumeControl = [] { return false; },
            .openTextFile = [](const std::filesystem::path&) { return false; },
            .chooseRoll = [this](const std::filesystem::path&) { return chosenRoll; },
        };
    }
    // Lets the event loop run until the condition holds or two seconds pass.
    template <typename Condition>
    bool WaitFor(Condition condition) {
        QElapsedTimer timer;
        timer.start();
        while (!condition() && timer.elapsed() < 2000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return condition();
    }
    std::vector<std::string> NotesOn() const {
        std::vector<std::string> on;
        for (const auto& hex : backend.MessageHex()) {
            if (hex.starts_with("90")) {
                on.push_back(hex);
            }
        }
        return on;
    }

    testing::TempFolder folder;
    RecordingMidiBackend backend;
    RecordingToneOut tone;
    RecordingDialogs dialogs;
    int family = OsVersion::kNoSpeakerFamily;
    std::string chosenRoll;
};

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

TEST_F(ApplicationTest, ASongOpensPlaysAndEndsInTheMainWindow) {
    chosenRoll = folder
                     .Write("song.rvx",
                            "[0]\nTitle=Test Song\nLines=1\nTempo=20\nLength=4\n"
                            "[Words]\n0=first line\n1=second line\n"
                            "[1]\n1=60\n[2]\n1=62\nL=1\n[3]\n1=64\n[4]\n1=65\n")
                     .string();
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

TEST_F(ApplicationTest, ActivatingAWindowSetsTheVelocityTo120) {
    Application app(Services());
    ASSERT_TRUE(app.Start());
    app.midi().SetNoteVelocity(30);
    emit app.piano().activated();
    EXPECT_EQ(app.midi().noteVelocity(), 120);
}

}  // namespace
}  // namespace rollavox
