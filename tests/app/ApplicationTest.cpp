#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/AppFixture.h"
#include "app/ProgramDriver.h"
#include "sound/MidiResult.h"
#include "support/ScopedEnvironment.h"
#include "windows/OnScreenKeyboard.h"
#include "windows/PianoKey.h"
#include "windows/TransportLabel.h"

namespace rollavox {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;
namespace names = timer_names;

class ApplicationTest : public testing::ApplicationTest {
  protected:
    testing::ProgramDriver Driver(Application& app) {
        return testing::ProgramDriver(app, fakeTime, fakeTimers, dialogs);
    }
    // The messages sent since the last look.
    Strings Sent() {
        Strings sent = backend.MessageHex();
        backend.ClearEvents();
        return sent;
    }
    static int LitKeys(Application& app) {
        int lit = 0;
        for (int key = 0; key < kKeyCount; ++key) {
            lit += app.piano().keys().key(key).isLit() ? 1 : 0;
        }
        return lit;
    }
    static bool Enabled(Application& app, TransportLabelId label) {
        return app.piano().label(label).isEnabled();
    }
    // Where the transposition window's bar stands, shown or not.
    static int KeyScroll() {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (const auto* bar = window->findChild<QScrollBar*>(QStringLiteral("KeyScroll"))) {
                return bar->value();
            }
        }
        ADD_FAILURE() << "no transposition bar";
        return 0;
    }
};

TEST_F(ApplicationTest, StartUpOpensTheMapperThenSetsTheFirstInstrument) {
    backend.portNames = {"Port A", "Port B"};
    Application app(Services());
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(backend.openDevice(), kBuiltInSynthDevice);
    // The ports are asked for when the Devices menu first opens (they take a while to list).
    EXPECT_EQ(app.output().deviceCount(), 0);
    // Nothing is selected when the device opens, so the only program changes come after it.
    EXPECT_EQ(backend.MessageHex(), (std::vector<std::string>{"C0 00", "C0 00"}));
    EXPECT_EQ(app.midi().midiChannel(), 0);
    EXPECT_EQ(app.midi().testBaseNote(), 60);
    EXPECT_EQ(app.midi().noteVelocity(), 127);
    EXPECT_TRUE(app.opening().isVisible());
    EXPECT_TRUE(dialogs.questions.empty());
}

TEST_F(ApplicationTest, TheDevicesMenuListsThePortsWhenItOpens) {
    backend.portNames = {"Port A", "Port B"};
    Application app(Services());
    testing::ProgramDriver driver = Driver(app);
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(driver.Click("START"));
    ASSERT_TRUE(driver.Click("MIDI"));
    ASSERT_TRUE(driver.Choose("Port B"));
    EXPECT_EQ(app.output().deviceCount(), 2);
    EXPECT_EQ(backend.openDevice(), 1);
}

// The start screen does not wait for the devices: they open from the event loop once a window
// is on the screen. START and a key played before then reach no device and leave no note
// sounding; the intro does not begin behind the main window.
TEST_F(ApplicationTest, TheStartScreenShowsBeforeTheDevicesOpen) {
    Application app(Services());
    testing::ProgramDriver driver = Driver(app);
    app.StartShowingFirst();
    EXPECT_TRUE(app.opening().isVisible());
    EXPECT_FALSE(backend.isOpen());
    ASSERT_TRUE(driver.Click("START"));
    emit app.piano().keyPressed(0);
    emit app.piano().keyReleased(0);
    EXPECT_TRUE(backend.MessageHex().empty());

    ASSERT_TRUE(QTest::qWaitFor([this] { return backend.isOpen(); }));
    EXPECT_EQ(backend.openDevice(), kBuiltInSynthDevice);
    EXPECT_FALSE(driver.Armed(names::kIntro));
    backend.ClearEvents();
    emit app.piano().keyPressed(0);
    EXPECT_EQ(backend.MessageHex().size(), 1u);
}

// The Song Maker's window is made when first asked for, not at the start, and only once.
TEST_F(ApplicationTest, TheSongMakerWindowIsMadeWhenFirstAskedFor) {
    Application app(Services());
    const auto songMakers = [] {
        int count = 0;
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            count += dynamic_cast<const SongMakerWindow*>(window) != nullptr;
        }
        return count;
    };
    app.Start();
    EXPECT_EQ(songMakers(), 0);
    emit app.settings().songMakerRequested();
    emit app.settings().songMakerRequested();
    EXPECT_EQ(songMakers(), 1);
    const auto shown = QApplication::topLevelWidgets();
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const QWidget* window) {
        return dynamic_cast<const SongMakerWindow*>(window) != nullptr && window->isVisible();
    }));
}

// A machine without an audio server (result 4) or SoundFont (6) and without a speaker: either
// answer goes on, Yes after starting the sound settings.
TEST_F(ApplicationTest, AFailedOpenOutsideTheSpeakerFamilyGoesOnSilently) {
    chosenRoll = folder.Write("song.rvx", kFourStepSong).string();
    for (const int result : {midi_result::kAllocated, midi_result::kNoDriver}) {
        for (const bool yes : {true, false}) {
            SCOPED_TRACE(::testing::Message() << "result " << result << ", yes " << yes);
            backend.openResults = {{kBuiltInSynthDevice, result}};
            backend.ClearEvents();
            dialogs.answerYes = yes;
            dialogs.questions.clear();
            soundSettingsStarts = 0;
            Application app(Services());
            testing::ProgramDriver driver = Driver(app);
            ASSERT_TRUE(app.Start());
            ASSERT_EQ(dialogs.questions.size(), 1u);
            EXPECT_TRUE(dialogs.questions[0].ends_with(
                "continue, without sound until a device is chosen in the Devices menu."));
            EXPECT_EQ(soundSettingsStarts, yes ? 1 : 0);
            EXPECT_FALSE(app.ended());

            // The song plays with its words and lit keys, and nothing goes out.
            ASSERT_TRUE(driver.Click("START"));
            ASSERT_TRUE(driver.Click("OPEN"));
            ASSERT_TRUE(driver.Click("PLAY"));
            ASSERT_TRUE(driver.Fire(names::kStep));
            EXPECT_EQ(driver.Highlighted(), "second line\n");  // a step ahead
            EXPECT_EQ(LitKeys(app), 1);
            EXPECT_TRUE(Sent().empty());

            // Once the sound server is back, the Devices menu opens the synthesizer again.
            backend.openResults.clear();
            ASSERT_TRUE(driver.Click("MIDI"));
            ASSERT_TRUE(driver.Choose("MIDI Mapper"));
            EXPECT_TRUE(backend.isOpen());
            driver.RunFor(1s);
            EXPECT_FALSE(NotesOn().empty());
        }
    }
}

TEST_F(ApplicationTest, AFailedOpenGoesOnOnTheFirstExternalPort) {
    backend.portNames = {"Port A", "Port B"};
    backend.openResults[kBuiltInSynthDevice] = midi_result::kAllocated;
    chosenRoll = folder.Write("song.rvx", kFourStepSong).string();
    Application app(Services());
    testing::ProgramDriver driver = Driver(app);
    ASSERT_TRUE(app.Start());
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_TRUE(dialogs.questions[0].ends_with("continue, using MIDI port Port A."));
    EXPECT_EQ(backend.openDevice(), 0);
    EXPECT_EQ(app.output().midiDeviceId(), 0);

    ASSERT_TRUE(driver.Click("START"));
    ASSERT_TRUE(driver.Click("OPEN"));
    backend.ClearEvents();
    ASSERT_TRUE(driver.Click("PLAY"));
    driver.RunFor(1s);
    EXPECT_EQ(NotesOn().size(), 4u);
}

TEST_F(ApplicationTest, ShowVolumeWithoutAVolumeControlSaysSo) {
    Application app(Services());
    testing::ProgramDriver driver = Driver(app);
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(driver.Click("START"));
    ASSERT_TRUE(driver.Click("MIDI"));
    ASSERT_TRUE(driver.Click("Show Volume"));
    EXPECT_EQ(dialogs.messages, Strings{"|No volume control program was found on this system."});
}

TEST_F(ApplicationTest, AFailedOpenOnTheSpeakerFamilyGoesOnWithTheSpeaker) {
    family = OsVersion::kSpeakerFamily;
    backend.openResults[kBuiltInSynthDevice] = midi_result::kAllocated;
    Application app(Services());
    EXPECT_TRUE(app.Start());
    EXPECT_TRUE(app.state().pcSpeakerMode);
    EXPECT_TRUE(app.opening().isVisible());
    EXPECT_FALSE(fakeTimers.Armed(names::kIntro));  // no intro tune on the speaker
}

TEST_F(ApplicationTest, ASongOpensPlaysAndEndsInTheMainWindow) {
    chosenRoll = folder.Write("song.rvx", kFourStepSong).string();
    Application app(Services());
    testing::ProgramDriver driver = Driver(app);
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(driver.Click("START"));
    ASSERT_TRUE(app.piano().isVisible());
    EXPECT_FALSE(app.opening().isVisible());

    ASSERT_TRUE(driver.Click("OPEN"));
    EXPECT_EQ(driver.Lyrics(), "Test Song\nfirst line\nsecond line\n");
    backend.ClearEvents();
    ASSERT_TRUE(driver.Click("PLAY"));
    driver.RunFor(1s);
    EXPECT_EQ(NotesOn(), (Strings{"90 3C 78", "90 3E 78", "90 40 78",
                                  "90 41 78"}));  // 120: the main window is active
    EXPECT_EQ(app.state().currentStep, 0);
    EXPECT_EQ(driver.Highlighted(), "ROLLAVOX");
    EXPECT_FALSE(driver.Armed(names::kStep));
}

// A song named from outside (the command line, a later copy) ends the start screen, stops the
// song that plays and opens as OPEN opens it; one that cannot be opened is told and changes
// nothing; while the program ends, nothing opens.
TEST_F(ApplicationTest, ASongNamedFromOutsideOpensInTheMainWindow) {
    const auto song = folder.Write("song.rvx", kFourStepSong);
    const auto other = folder.Write("Other.RVX", "[0]\nTitle=Other Song\nLength=1\n[1]\n1=60\n");
    const auto notes = folder.Write("notes.txt", kFourStepSong);
    Application app(Services());
    testing::ProgramDriver driver = Driver(app);
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(driver.Armed(names::kIntro));

    app.OpenSong(song);
    EXPECT_FALSE(app.opening().isVisible());
    EXPECT_TRUE(app.piano().isVisible());
    EXPECT_FALSE(driver.Armed(names::kIntro));
    EXPECT_EQ(driver.Lyrics(), "Test Song\nfirst line\nsecond line\n");
    ASSERT_TRUE(driver.Click("PLAY"));
    ASSERT_TRUE(driver.Fire(names::kStep));
    ASSERT_TRUE(driver.Fire(names::kStep));

    app.OpenSong(other);
    EXPECT_FALSE(driver.Armed(names::kStep));
    EXPECT_EQ(LitKeys(app), 0);
    EXPECT_EQ(driver.Lyrics(), "Other Song\n");
    EXPECT_TRUE(dialogs.messages.empty());

    app.OpenSong(folder / "missing.rvx");
    app.OpenSong(notes);
    EXPECT_EQ(dialogs.messages,
              (Strings{"|The file could not be opened.",
                       "|Rollavox opens song rolls (.rvx) and MIDI or karaoke files (.mid, "
                       ".midi, .kar)."}));
    EXPECT_EQ(driver.Lyrics(), "Other Song\n");
    EXPECT_TRUE(driver.Click("PLAY"));

    ASSERT_TRUE(driver.Click("EXIT"));
    ASSERT_TRUE(app.exitOffer().isVisible());
    app.OpenSong(song);
    EXPECT_FALSE(app.piano().isVisible());
    EXPECT_TRUE(app.exitOffer().isVisible());
}

// A song of nine steps with a numbered note and a melody note each, under a title and four lines
// of words that move on at steps 1, 3 and 5.
constexpr const char* kNineStepSong =
    "[0]\nTitle=Stepped Song\nLines=3\nTempo=100\nLength=9\nIntro=4\n"
    "[Words]\n0=first line\n1=second line\n2=third line\n3=fourth line\n"
    "[1]\n1=60\nM=72\n[2]\n1=62\nM=74\nL=1\n[3]\n1=64\nM=76\n[4]\n1=65\nM=77\nL=2\n"
    "[5]\n1=67\nM=79\n[6]\n1=69\nM=81\nL=3\n[7]\n1=71\nM=83\n[8]\n1=72\nM=84\n"
    "[9]\n1=74\nM=86\n";

// Everything a user does with a song, through the real windows and wiring, each of the program's
// timers fired when the test says.
TEST_F(ApplicationTest, TheWholeProgramStepsThroughASongOnItsTimers) {
    chosenRoll = folder.Write("song.rvx", kNineStepSong).string();
    Application app(Services());
    testing::ProgramDriver driver = Driver(app);
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(driver.Armed(names::kIntro));
    ASSERT_TRUE(driver.Click("START"));
    EXPECT_FALSE(driver.Armed(names::kIntro));

    ASSERT_TRUE(driver.Click("OPEN"));
    EXPECT_EQ(driver.Lyrics(), "Stepped Song\nfirst line\nsecond line\nthird line\nfourth line\n");
    EXPECT_EQ(driver.Highlighted(), "Stepped Song\n");
    Sent();

    // PLAY: the accompaniment, the words a step ahead of it.
    ASSERT_TRUE(driver.Click("PLAY"));
    EXPECT_FALSE(Enabled(app, TransportLabelId::Play));
    EXPECT_TRUE(Enabled(app, TransportLabelId::Pause));
    const auto played = driver.Now();
    ASSERT_TRUE(driver.Fire(names::kStep));
    EXPECT_EQ(driver.Now() - played, 100ms);
    EXPECT_EQ(Sent(), (Strings{"90 3C 78"}));
    EXPECT_EQ(driver.Highlighted(), "second line\n");
    ASSERT_TRUE(driver.Fire(names::kStep));
    EXPECT_EQ(Sent(), (Strings{"80 3C 00", "90 3E 78"}));

    // Faster: the song halts for a second and goes on 15 ms a step quicker.
    ASSERT_TRUE(driver.Click("MIDI"));
    ASSERT_TRUE(driver.Choose("Faster"));
    EXPECT_FALSE(driver.Armed(names::kStep));
    ASSERT_TRUE(driver.Fire(names::kTempoResume));
    const auto resumed = driver.Now();
    ASSERT_TRUE(driver.Fire(names::kStep));
    EXPECT_EQ(driver.Now() - resumed, 85ms);
    EXPECT_EQ(Sent(), (Strings{"80 3E 00", "90 40 78"}));
    EXPECT_EQ(driver.Highlighted(), "third line\n");

    // The song key two half steps up.
    ASSERT_TRUE(driver.Click("Set Song Key"));
    ASSERT_TRUE(driver.Scroll("KeyScroll", 2));
    ASSERT_TRUE(driver.Click("OK"));
    EXPECT_EQ(app.state().transpose, 2);
    ASSERT_TRUE(driver.Fire(names::kStep));
    EXPECT_EQ(Sent(), (Strings{"80 40 00", "90 43 78"}));

    // PAUSE silences the channel; MELODY goes on from the next step, ending the note that step 4
    // started with its own shift.
    ASSERT_TRUE(driver.Click("PAUSE"));
    const Strings silence = Sent();
    EXPECT_EQ(silence.size(), 99u);
    EXPECT_EQ(std::count(silence.begin(), silence.end(), "80 43 00"), 1);
    EXPECT_FALSE(driver.Armed(names::kStep));
    EXPECT_TRUE(Enabled(app, TransportLabelId::Melody));
    ASSERT_TRUE(driver.Click("MELODY"));
    ASSERT_TRUE(driver.Fire(names::kStep));
    EXPECT_EQ(Sent(), (Strings{"80 4F 00", "90 51 78"}));
    EXPECT_EQ(driver.Highlighted(), "fourth line\n");

    // RESET: silence, the idle text, the shift back to 0, only OPEN left.
    ASSERT_TRUE(driver.Click("RESET"));
    EXPECT_EQ(Sent().size(), 99u);
    EXPECT_EQ(driver.Highlighted(), "ROLLAVOX");
    EXPECT_EQ(app.state().transpose, 0);
    EXPECT_EQ(KeyScroll(), 0);
    EXPECT_FALSE(driver.Armed(names::kStep));
    EXPECT_TRUE(Enabled(app, TransportLabelId::Open));
    EXPECT_FALSE(Enabled(app, TransportLabelId::Play));
    EXPECT_FALSE(Enabled(app, TransportLabelId::Reset));

    // EXIT: the port silenced and closed, then the exit offer counts ten seconds down.
    ASSERT_TRUE(driver.Click("EXIT"));
    EXPECT_FALSE(backend.isOpen());
    EXPECT_TRUE(app.exitOffer().isVisible());
    for (int second = 1; second <= 9; ++second) {
        ASSERT_TRUE(driver.Fire(names::kExitOffer));
    }
    EXPECT_FALSE(app.ended());
    ASSERT_TRUE(driver.Fire(names::kExitOffer));
    EXPECT_TRUE(app.ended());
}

// The start screen plays the Intro roll beside the program, a step each tick, until START.
TEST_F(ApplicationTest, TheIntroTunePlaysUntilStart) {
    folder.Write("Intro", "[1]\n1=60\n[2]\n1=64\n");
    Application app(Services());
    testing::ProgramDriver driver = Driver(app);
    ASSERT_TRUE(app.Start());
    Sent();
    driver.RunFor(500ms);
    EXPECT_EQ(Sent(), (Strings{"90 3C 78", "80 3C 00", "90 40 78"}));
    ASSERT_TRUE(driver.Click("START"));
    EXPECT_FALSE(driver.Armed(names::kIntro));
}

// The port goes once the song has begun: every call on it fails from then on, even the
// silencing and the close at the exit.
TEST_F(ApplicationTest, APortThatVanishesInMidSongLetsTheSongEndAndTheProgramExit) {
    chosenRoll = folder.Write("song.rvx", kFourStepSong).string();
    Application app(Services());
    testing::ProgramDriver driver = Driver(app);
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(driver.Click("START"));
    ASSERT_TRUE(driver.Click("OPEN"));
    backend.ClearEvents();
    ASSERT_TRUE(driver.Click("PLAY"));
    ASSERT_TRUE(driver.Fire(names::kStep));
    ASSERT_FALSE(NotesOn().empty());
    backend.shortResult = midi_result::kError;
    backend.longResult = midi_result::kError;
    backend.resetResult = midi_result::kError;
    backend.closeResult = midi_result::kError;

    driver.RunFor(1s);
    EXPECT_EQ(app.state().currentStep, 0);
    EXPECT_EQ(driver.Highlighted(), "ROLLAVOX");
    EXPECT_TRUE(Enabled(app, TransportLabelId::Open));
    EXPECT_FALSE(Enabled(app, TransportLabelId::Pause));

    ASSERT_TRUE(driver.Click("EXIT"));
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
    testing::ProgramDriver driver = Driver(app);
    ASSERT_TRUE(app.Start());
    EXPECT_TRUE(app.opening().isVisible());
    driver.RunFor(600ms);  // a few beats of the intro tune and the cursor trail
    EXPECT_TRUE(NotesOn().empty());

    ASSERT_TRUE(driver.Click("START"));
    ASSERT_TRUE(app.piano().isVisible());
    ASSERT_TRUE(driver.Click("OPEN"));
    ASSERT_TRUE(driver.Click("PLAY"));
    driver.RunFor(1s);
    EXPECT_EQ(NotesOn().size(), 4u);
    EXPECT_TRUE(dialogs.messages.empty());
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        files.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(files, std::vector<std::string>{"song.rvx"});
}

TEST_F(ApplicationTest, ExitFromTheMainWindowClosesThePortAndOffersTheOrderForm) {
    Application app(Services());
    testing::ProgramDriver driver = Driver(app);
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(driver.Click("START"));
    backend.ClearEvents();
    ASSERT_TRUE(driver.Click("EXIT"));
    ASSERT_FALSE(backend.events().empty());
    EXPECT_EQ(backend.events().front().kind, RecordingMidiBackend::Kind::Reset);
    EXPECT_FALSE(backend.isOpen());
    EXPECT_TRUE(app.exitOffer().isVisible());
    EXPECT_FALSE(app.ended());
    driver.RunFor(10s);
    EXPECT_TRUE(app.ended());
}

TEST_F(ApplicationTest, ExitFromTheStartScreenClosesThePortAndOffersTheOrderForm) {
    Application app(Services());
    testing::ProgramDriver driver = Driver(app);
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(driver.Click("EXIT"));
    EXPECT_FALSE(backend.isOpen());
    EXPECT_TRUE(app.exitOffer().isVisible());
    EXPECT_FALSE(app.opening().isVisible());
    EXPECT_FALSE(driver.Armed(names::kIntro));
}

// The catalogue lists the songs the user has, the shipped ones and the user's own in the song
// folder, and counts them; OPEN starts among the shipped ones. As built they lie beside the
// executable, installed in the shared folder's "songs".
TEST_F(ApplicationTest, MoreSongsAndOpenOfferTheShippedSongsAndTheUsersOwn) {
    for (const bool installed : {false, true}) {
        SCOPED_TRACE(installed ? "installed" : "build folder");
        if (installed) {
            files.shipped = folder / "share" / "rollavox";
            files.shippedSongs = files.shipped / "songs";
            files.keyMapFolder = dataHome / "rollavox";
        }
        std::filesystem::create_directories(files.shippedSongs);
        std::ofstream(files.shippedSongs / "Shipped.rvx", std::ios::binary)
            << "[0]\r\nTitle=Shipped Song\r\n";
        std::filesystem::create_directories(songFolder);
        std::ofstream(songFolder / "Own.rvx", std::ios::binary) << "[0]\r\nTitle=My Own Song\r\n";
        {
            Application app(Services());
            testing::ProgramDriver driver = Driver(app);
            ASSERT_TRUE(app.Start());
            ASSERT_TRUE(driver.Click(QStringLiteral("MORE SONGS")));
            const auto windows = QApplication::topLevelWidgets();
            const auto catalogue =
                std::find_if(windows.begin(), windows.end(), [](QWidget* window) {
                    const auto* info = qobject_cast<InfoWindow*>(window);
                    return info != nullptr && info->page() == InfoPage::MoreSongs &&
                           info->isVisible();
                });
            ASSERT_NE(catalogue, windows.end());
            const QStringList lines = qobject_cast<InfoWindow*>(*catalogue)
                                          ->textBox()
                                          .toPlainText()
                                          .split(QLatin1Char('\n'));
            ASSERT_GT(lines.size(), 3);
            EXPECT_TRUE(lines[1].endsWith(QStringLiteral("Entire collection, 2 songs.")));
            EXPECT_EQ(lines[2], QStringLiteral("My Own Song"));
            EXPECT_EQ(lines[3], QStringLiteral("Shipped Song"));
        }
        AppServices services = Services();
        std::filesystem::path openedIn;
        services.chooseRoll = [&openedIn](const std::filesystem::path& start) {
            openedIn = start;
            return std::string();
        };
        Application app(std::move(services));
        testing::ProgramDriver driver = Driver(app);
        ASSERT_TRUE(app.Start());
        ASSERT_TRUE(driver.Click("START"));
        ASSERT_TRUE(driver.Click("OPEN"));
        EXPECT_EQ(openedIn, files.shippedSongs);
    }
}

// The built-in synthesizer's sound goes in mid-song: one message says so without stopping the
// song, and goes when the sound is back; a later loss is told again. The sound is watched in
// real time, the song steps on fake time.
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
    testing::ProgramDriver driver = Driver(app);
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(driver.Click("START"));
    ASSERT_TRUE(driver.Click("OPEN"));
    ASSERT_TRUE(driver.Click("PLAY"));
    driver.RunFor(300ms);
    soundLost = true;
    ASSERT_TRUE(WaitFor([&] { return notices() == 1; }));
    EXPECT_FALSE(app.soundLossNotice().shown()->isModal());
    const std::size_t notesBefore = NotesOn().size();
    driver.RunFor(300ms);
    EXPECT_EQ(NotesOn().size(), notesBefore + 3) << "the song plays on under the message";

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
