// What the user sets, remembered from one run of the whole program to the next in the settings
// file under a temporary XDG config home.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QApplication>
#include <QListWidget>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "app/AppFixture.h"
#include "app/ProgramDriver.h"
#include "app/UserFolders.h"
#include "settings/LevelBar.h"
#include "sound/MidiResult.h"
#include "support/ScopedEnvironment.h"

namespace rollavox {
namespace {

namespace fs = std::filesystem;
namespace names = timer_names;
using Strings = std::vector<std::string>;

// Each test plays one or more runs of the program by building an Application, often in a block of
// its own so that it is gone before the next run starts. The runs share the fixture's settings
// file, fake devices and console lines, so what an earlier run left there is what a later one
// meets.
class RememberedSettingsTest : public testing::ApplicationTest {
  protected:
    // A program that ended in an earlier test told the event loops to quit, and Qt keeps that
    // until the next application loop starts: a modal box would close at once. One empty turn
    // of the loop clears it.
    void SetUp() override {
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
    }
    // Builds on the base fixture's services and points them at the real settings path, which
    // follows XDG_CONFIG_HOME as set by the config member. The reset flag is read here, so a test
    // sets it before this call. The two callbacks write into the fixture, which therefore has to
    // outlive the Application.
    AppServices Services() {
        AppServices services = testing::ApplicationTest::Services();
        services.settingsFile = UserSettingsFile();
        services.resetSettings = reset;
        services.tellConsole = [this](const std::string& line) { console.push_back(line); };
        // Notes the folder the file dialog would have opened in, then answers with the test's
        // chosen song.
        services.chooseRoll = [this](const fs::path& folder) {
            dialogFolders.push_back(folder);
            return chosenRoll;
        };
        return services;
    }
    testing::ProgramDriver Driver(Application& app) {
        return testing::ProgramDriver(app, fakeTime, fakeTimers, dialogs);
    }
    // Spelled out here rather than asked of UserSettingsFile, so that the tests also pin where the
    // file lies.
    fs::path File() const { return configHome / "rollavox" / "rollavox.conf"; }
    // Puts a file in place as an earlier run or the user would have left it; call it before the
    // Application is started.
    void WriteFile(const std::string& text) const {
        fs::create_directories(File().parent_path());
        std::ofstream(File(), std::ios::binary) << text;
    }
    // A missing file reads as empty text, so a comparison fails with a plain difference.
    std::string FileText() const {
        std::ifstream in(File(), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // The messages sent since the last look.
    Strings Sent() {
        Strings sent = backend.MessageHex();
        backend.ClearEvents();
        return sent;
    }
    static int Level(Application& app, const char* bar) {
        return app.settings().findChild<LevelBar*>(QString::fromLatin1(bar))->level();
    }
    // The row counts from zero and is the MIDI program number itself: row 40 is sent as C0 28.
    static int ListRow(Application& app) {
        return app.settings().findChild<QListWidget*>(QStringLiteral("List1"))->currentRow();
    }
    // The settings window, shown from the main window as the user reaches it.
    static void OpenSettings(testing::ProgramDriver& driver) {
        // An ASSERT in a helper leaves only the helper; the test itself goes on and fails at its
        // next step.
        ASSERT_TRUE(driver.Click("START"));
        ASSERT_TRUE(driver.Click("MIDI"));
    }

    // Has to be declared before config, whose initializer reads this folder's path.
    testing::TempFolder configHome;
    testing::ScopedEnvironment config{"XDG_CONFIG_HOME", configHome.path().string()};
    testing::TempFolder elsewhere;
    Strings console;
    std::vector<fs::path> dialogFolders;
    bool reset = false;
};

TEST_F(RememberedSettingsTest, ASecondRunComesBackWithWhatTheFirstSet) {
    backend.portNames = {"Port A", "Port B"};
    chosenRoll = elsewhere.Write("song.rvx", kFourStepSong).string();
    {
        // The first run lives in this block, so it has ended completely before the file is read
        // and the second run begins.
        Application app(Services());
        testing::ProgramDriver driver = Driver(app);
        ASSERT_TRUE(app.Start());
        OpenSettings(driver);
        ASSERT_TRUE(driver.Choose("Port B"));
        ASSERT_TRUE(driver.Select("List1", 40));
        // The bars count from the other end than the levels do, so level 100 is reached by
        // scrolling to kMax - 100.
        for (const auto& [bar, level] : {std::pair{"vol", 100},
                                         {"Modulation", 30},
                                         {"Bend", 80},
                                         {"Reverb", 50},
                                         {"Chorus", 20},
                                         {"SynthVolume", 64}}) {
            ASSERT_TRUE(driver.Scroll(bar, LevelBar::kMax - level)) << bar;
        }
        // One step slower adds 15 to the tempo offset, so two give the TempoOffset=30 expected in
        // the file.
        ASSERT_TRUE(driver.Choose("Slower"));
        ASSERT_TRUE(driver.Choose("Slower"));
        // The answer is prepared first, because the menu choice does not return until its input
        // box is closed.
        testing::ProgramDriver::AnswerInput("48");
        ASSERT_TRUE(driver.Choose("Test Range"));
        ASSERT_EQ(app.midi().testBaseNote(), 48);
        app.settings().hide();
        // The song chosen lies in the elsewhere folder, and that folder, not the song, is what the
        // file keeps as OpenFolder.
        ASSERT_TRUE(driver.Click("OPEN"));
        ASSERT_TRUE(driver.Click("EXIT"));
    }
    // The keys do not follow the order of the user's actions: OpenFolder stands before TestRange
    // although the test range was set first. Settings never touched, such as the speaker and the
    // MIDI input, have no line.
    EXPECT_EQ(FileText(),
              std::string(RememberedSettings::kHeading) +
                  "[Settings]\nDevice=Port B\nInstrument=40\nVol=100\nMod=30\n"
                  "Pitch=80\nRev=50\nCho=20\nMasterVolume=64\nTempoOffset=30\nOpenFolder=" +
                  elsewhere.path().string() + "\nTestRange=48\n");

    // Drops what the first run sent and asked, so the checks below see the second run alone.
    backend.ClearEvents();
    dialogFolders.clear();
    Application app(Services());
    testing::ProgramDriver driver = Driver(app);
    ASSERT_TRUE(app.Start());
    // Port B is the second of the two names, hence index 1; the file keeps the name, not the
    // index.
    EXPECT_EQ(backend.openDevice(), 1);
    // The start's own program changes, then the remembered instrument and sliders as the user's
    // moves send them.
    EXPECT_EQ(Sent(),
              (Strings{"C0 00", "C0 00", "C0 28", "B0 01 1E", "E0 00 50", "B0 5B 32", "B0 5D 14"}));
    // The controls show in decimal what the messages above carried in hex: 28, 1E, 50, 32 and 14
    // are 40, 30, 80, 50 and 20. The vol bar sends no message of its own; its 100 shows up below
    // as the note velocity.
    EXPECT_EQ(ListRow(app), 40);
    EXPECT_EQ(Level(app, "vol"), 100);
    EXPECT_EQ(Level(app, "Modulation"), 30);
    EXPECT_EQ(Level(app, "Bend"), 80);
    EXPECT_EQ(Level(app, "Reverb"), 50);
    EXPECT_EQ(Level(app, "Chorus"), 20);
    EXPECT_EQ(Level(app, "SynthVolume"), 64);
    // The synthesizer's volume is a percentage: level 64 becomes a gain of 0.64.
    EXPECT_DOUBLE_EQ(backend.synthVolume(), 0.64);
    EXPECT_EQ(app.midi().noteVelocity(), 100);
    EXPECT_EQ(app.midi().testBaseNote(), 48);
    EXPECT_EQ(app.midi().midiChannel(), 0);
    EXPECT_EQ(app.state().tempoOffset, 30);
    EXPECT_EQ(app.output().midiDeviceId(), 1);
    EXPECT_TRUE(console.empty()) << console.front();

    // The windows' velocity rule still wins once one is active, as within one run.
    ASSERT_TRUE(driver.Click("START"));
    // Lets the window's activation arrive; it is what replaces the remembered velocity of 100 with
    // 120.
    QCoreApplication::processEvents();
    EXPECT_EQ(app.midi().noteVelocity(), 120);
    ASSERT_TRUE(driver.Click("OPEN"));
    // The list was cleared before this run, so its one entry is the folder this run's dialog was
    // given, taken from the file.
    EXPECT_EQ(dialogFolders, (std::vector<fs::path>{elsewhere.path()}));
}

TEST_F(RememberedSettingsTest, TheSpeakerIsRememberedWhereThereIsOne) {
    family = OsVersion::kSpeakerFamily;
    {
        Application app(Services());
        testing::ProgramDriver driver = Driver(app);
        ASSERT_TRUE(app.Start());
        OpenSettings(driver);
        ASSERT_TRUE(driver.Choose("Internal PC Speaker"));
        // Nothing ends the program: the change is written on its own a moment later.
        ASSERT_TRUE(driver.Fire(names::kSettingsSave));
        EXPECT_NE(FileText().find("Speaker=Internal"), std::string::npos) << FileText();
    }
    {
        Application app(Services());
        testing::ProgramDriver driver = Driver(app);
        ASSERT_TRUE(app.Start());
        EXPECT_TRUE(app.state().pcSpeakerMode);
        // In speaker mode the start does not arm the intro timer.
        EXPECT_FALSE(driver.Armed(names::kIntro));
    }
    // The file still names the speaker, but this family has none: the setting is passed over
    // without a console line and speaker mode stays off.
    family = OsVersion::kNoSpeakerFamily;
    Application app(Services());
    ASSERT_TRUE(app.Start());
    EXPECT_FALSE(app.state().pcSpeakerMode);
    EXPECT_TRUE(console.empty()) << console.front();
}

// The input port chosen opens again at the next start; one not plugged in then is told once and
// stays remembered, and opens again the run after, when it is back.
TEST_F(RememberedSettingsTest, TheMidiInputReopensWhenItIsThereAndStaysRememberedWhenNot) {
    inputs.names = {"Keys:out", "Pads:out"};
    {
        Application app(Services());
        testing::ProgramDriver driver = Driver(app);
        ASSERT_TRUE(app.Start());
        OpenSettings(driver);
        ASSERT_TRUE(driver.Choose("Pads:out"));
        ASSERT_TRUE(driver.Fire(names::kSettingsSave));
        // Only the setting that was changed is written, under the heading that a newly made file
        // gets.
        EXPECT_EQ(FileText(),
                  std::string(RememberedSettings::kHeading) + "[Settings]\nMidiInput=Pads:out\n");
    }
    EXPECT_EQ(inputs.open, "");  // closed with the program

    // The second run finds the remembered port unplugged.
    inputs.names = {"Keys:out"};
    {
        Application app(Services());
        ASSERT_TRUE(app.Start());
        EXPECT_EQ(inputs.open, "");
        // The missing port is told in a single line, and no other port is opened in its place.
        ASSERT_EQ(console.size(), 1u);
        EXPECT_NE(console[0].find("MidiInput=Pads:out (not connected now)"), std::string::npos)
            << console[0];
    }
    // The run without the port has ended by now and has not dropped the port from the file.
    EXPECT_NE(FileText().find("MidiInput=Pads:out"), std::string::npos);

    inputs.names = {"Keys:out", "Pads:out"};
    Application app(Services());
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(inputs.open, "Pads:out");
}

TEST_F(RememberedSettingsTest, AVanishedPortFallsBackToTheBuiltInSynthesizerAndStaysRemembered) {
    // Written without the program's heading, so the check after the save can show that an existing
    // file gets none added.
    WriteFile("[Settings]\nDevice=Port B\nInstrument=5\n");
    backend.portNames = {"Port A"};
    {
        Application app(Services());
        testing::ProgramDriver driver = Driver(app);
        ASSERT_TRUE(app.Start());
        EXPECT_EQ(backend.openDevice(), kBuiltInSynthDevice);
        // Falling back to the synthesizer is not a failed open, so the user is asked nothing.
        EXPECT_TRUE(dialogs.questions.empty());
        EXPECT_EQ(ListRow(app), 5);
        ASSERT_EQ(console.size(), 1u);
        EXPECT_NE(console[0].find("Device=Port B (not connected now"), std::string::npos)
            << console[0];

        OpenSettings(driver);
        ASSERT_TRUE(driver.Select("List1", 6));
        ASSERT_TRUE(driver.Fire(names::kSettingsSave));
        // Saving changes the one line the user touched, 5 to 6, and keeps Port B although the
        // synthesizer is the device now open.
        EXPECT_EQ(FileText(), "[Settings]\nDevice=Port B\nInstrument=6\n");
    }
    backend.portNames = {"Port A", "Port B"};
    Application app(Services());
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(backend.openDevice(), 1);
}

// The values fail in different ways: 300 and 128 lie above the MIDI maximum of 127, -1 below zero,
// abc is no number, 12x has a letter after its digits, and the folder is not absolute. Pitch=70 is
// the one good value among them and has to survive its neighbours.
TEST_F(RememberedSettingsTest, ValuesThatCannotBeUsedAreToldInOneLineAndTheRestTaken) {
    WriteFile(
        "[Settings]\nVol=300\nMod=abc\nPitch=70\nInstrument=128\nRev=12x\nCho=-1\n"
        "TempoOffset=99999\nTestRange=112\nSpeaker=Loud\nOpenFolder=relative/folder\n"
        "Device=MIDI Mapper\n");
    Application app(Services());
    ASSERT_TRUE(app.Start());
    // MIDI Mapper leads to the built-in synthesizer and is not listed among the unused values
    // below.
    EXPECT_EQ(backend.openDevice(), kBuiltInSynthDevice);
    EXPECT_EQ(Level(app, "Bend"), 70);
    // From here on the refused settings show their defaults: each is left alone, not clamped to
    // the nearest allowed value, as Cho=-1 and TempoOffset=99999 might suggest.
    EXPECT_EQ(Level(app, "vol"), 127);
    EXPECT_EQ(Level(app, "Modulation"), 0);
    EXPECT_EQ(ListRow(app), 0);
    EXPECT_EQ(app.state().tempoOffset, 0);
    EXPECT_EQ(app.midi().testBaseNote(), 60);
    ASSERT_EQ(console.size(), 1u);
    // The refused entries come in the program's own order, not the file's: Speaker is told first
    // although it stands near the end of the file.
    EXPECT_EQ(console[0], "rollavox: not used from " + File().string() +
                              ": Speaker=Loud, Instrument=128, Vol=300, Mod=abc, Rev=12x, "
                              "Cho=-1, TempoOffset=99999, OpenFolder=relative/folder, "
                              "TestRange=112");
}

// A file the program cannot read is left as it is: nothing read, nothing written, one line.
TEST_F(RememberedSettingsTest, AnUnreadableFileIsToldOnceAndNeverReplaced) {
    // Each maker puts something at the settings path that the program has to refuse. Opening a
    // pipe for reading would normally block until a writer comes, so a plain open would hang the
    // start. The oversized file begins with a valid Vol=5, which must not be taken either.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"folder", [](const fs::path& file) { fs::create_directories(file); }},
        {"pipe", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); }},
        {"oversized",
         [](const fs::path& file) {
             std::ofstream(file) << "[Settings]\nVol=5\n" << std::string(5 * 1024 * 1024, ';');
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears away the previous case, since the cases share one config home.
        fs::remove_all(configHome / "rollavox");
        fs::create_directories(File().parent_path());
        c.make(File());
        const auto before = fs::status(File()).type();
        console.clear();
        Application app(Services());
        testing::ProgramDriver driver = Driver(app);
        ASSERT_TRUE(app.Start());
        // 127 is the default, so nothing was read, not even the Vol=5 at the head of the oversized
        // file.
        EXPECT_EQ(Level(app, "vol"), 127);
        ASSERT_EQ(console.size(), 1u);
        EXPECT_NE(console[0].find("cannot be read"), std::string::npos) << console[0];
        OpenSettings(driver);
        ASSERT_TRUE(driver.Select("List1", 3));
        // After a failed read a change by the user does not even arm the save timer, which keeps
        // the file from being replaced.
        EXPECT_FALSE(driver.Armed(names::kSettingsSave));
        ASSERT_TRUE(driver.Click("EXIT"));
        EXPECT_EQ(fs::status(File()).type(), before);
        // Still the one line from the start: neither the change nor the exit adds another.
        EXPECT_EQ(console.size(), 1u);
    }
}

TEST_F(RememberedSettingsTest, AReadOnlyConfigFolderKeepsTheUsersFileAndIsToldOnce) {
    // Only the folder loses its write permission below, so the file can still be read and its
    // instrument 7 is taken at the start.
    WriteFile("[Settings]\nInstrument=7\n");
    ::chmod(File().parent_path().c_str(), 0555);
    Application app(Services());
    testing::ProgramDriver driver = Driver(app);
    ASSERT_TRUE(app.Start());
    EXPECT_EQ(ListRow(app), 7);
    OpenSettings(driver);
    ASSERT_TRUE(driver.Select("List1", 8));
    ASSERT_TRUE(driver.Fire(names::kSettingsSave));
    // A second change arms the timer again after the failed save, so saving is tried twice but the
    // failure is told once.
    ASSERT_TRUE(driver.Select("List1", 9));
    ASSERT_TRUE(driver.Fire(names::kSettingsSave));
    ASSERT_TRUE(driver.Click("EXIT"));
    ::chmod(File().parent_path().c_str(), 0755);
    // Neither 8 nor 9 reached the file. The folder is writable again by now, so that the temporary
    // folder can be emptied after the test.
    EXPECT_EQ(FileText(), "[Settings]\nInstrument=7\n");
    ASSERT_EQ(console.size(), 1u);
    EXPECT_NE(console[0].find("could not be saved"), std::string::npos) << console[0];
}

TEST_F(RememberedSettingsTest, AMissingConfigFolderIsMadeWhenSomethingIsSet) {
    Application app(Services());
    testing::ProgramDriver driver = Driver(app);
    ASSERT_TRUE(app.Start());
    // Starting and ending without a change writes nothing.
    EXPECT_FALSE(fs::exists(File()));
    OpenSettings(driver);
    // A drag of many notches is written once, half a second after its first.
    for (int level = 1; level <= 20; ++level) {
        ASSERT_TRUE(driver.Scroll("Reverb", LevelBar::kMax - level));
    }
    EXPECT_FALSE(fs::exists(File()));
    ASSERT_TRUE(driver.Fire(names::kSettingsSave));
    // The fake clock moves only when a timer is fired or time is run, so after this single firing
    // it shows exactly the save delay.
    EXPECT_EQ(driver.Now(), RememberedSettings::kSaveDelay);
    // Of the twenty levels passed through only the last is written.
    EXPECT_EQ(FileText(), std::string(RememberedSettings::kHeading) + "[Settings]\nRev=20\n");
    EXPECT_TRUE(console.empty());
}

TEST_F(RememberedSettingsTest, ResetSettingsStartsFromTheDefaultsAndForgetsTheFile) {
    // Port A is plugged in, so opening the synthesizer below shows that the remembered device was
    // ignored, not that it was missing.
    backend.portNames = {"Port A"};
    WriteFile("[Settings]\nDevice=Port A\nInstrument=12\nVol=90\nTempoOffset=-45\n");
    reset = true;
    {
        Application app(Services());
        testing::ProgramDriver driver = Driver(app);
        ASSERT_TRUE(app.Start());
        // The file is removed during the start, before the user has changed anything.
        EXPECT_FALSE(fs::exists(File()));
        EXPECT_EQ(backend.openDevice(), kBuiltInSynthDevice);
        EXPECT_EQ(ListRow(app), 0);
        EXPECT_EQ(Level(app, "vol"), 127);
        EXPECT_EQ(app.state().tempoOffset, 0);
        OpenSettings(driver);
        // One step faster takes 15 off the offset. Counted from the default 0 this gives -15; had
        // the old -45 survived, it would be -60.
        ASSERT_TRUE(driver.Choose("Faster"));
        ASSERT_TRUE(driver.Click("EXIT"));
    }
    EXPECT_EQ(FileText(),
              std::string(RememberedSettings::kHeading) + "[Settings]\nTempoOffset=-15\n");

    // A file that cannot be removed is left alone and not used.
    fs::remove(File());
    // A folder now stands where the file should be, and reset is still set, so the next start
    // tries to remove it.
    fs::create_directories(File());
    Application app(Services());
    ASSERT_TRUE(app.Start());
    EXPECT_TRUE(fs::is_directory(File()));
    ASSERT_EQ(console.size(), 1u);
    EXPECT_NE(console[0].find("could not be removed"), std::string::npos) << console[0];
}

// The failed-open question at start goes on silently; giving the remembered values back is not a
// change of the user's, so the file stays as it was.
TEST_F(RememberedSettingsTest, AFailedOpenAtTheStartLeavesTheFileAsItWas) {
    WriteFile("[Settings]\nInstrument=12\n");
    // The built-in synthesizer itself refuses to open here, so there is nothing left to fall back
    // to.
    backend.openResults[kBuiltInSynthDevice] = midi_result::kAllocated;
    Application app(Services());
    testing::ProgramDriver driver = Driver(app);
    EXPECT_TRUE(app.Start());
    // False means the timer was never armed: restoring instrument 12 did not count as a change.
    EXPECT_FALSE(driver.Fire(names::kSettingsSave));
    EXPECT_EQ(FileText(), "[Settings]\nInstrument=12\n");
}

}  // namespace
}  // namespace rollavox
