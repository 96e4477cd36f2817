// MIDI and karaoke files chosen in OPEN, through the whole program on its timers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppFixture.h"
#include "app/ProgramDriver.h"
#include "support/SmfBuilder.h"
#include "windows/TransportLabel.h"

namespace rollavox {
namespace {

using namespace std::chrono_literals;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

// Two half notes at 120 beats a minute, sung "Hel-lo" in a track of their own, over a bass
// note each on another channel, and drums.
std::string GreetingSong() {
    testing::SmfBuilder smf(1, 480);
    smf.AddTrack().TrackName(0, "Greeting").Tempo(0, 500000);
    smf.AddTrack()
        .TrackName(0, "Voice")
        .Lyric(0, "Hel")
        .NoteOn(0, 0, 72)
        .NoteOff(960, 0, 72)
        .Lyric(0, "lo!")
        .NoteOn(0, 0, 76)
        .NoteOff(960, 0, 76);
    smf.AddTrack()
        .NoteOn(0, 1, 48)
        .NoteOn(0, 9, 36)
        .NoteOff(960, 1, 48)
        .NoteOff(0, 9, 36)
        .NoteOn(0, 1, 43)
        .NoteOff(960, 1, 43);
    const testing::Bytes bytes = smf.Build();
    return {bytes.begin(), bytes.end()};
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Files(const fs::path& folder) {
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files.push_back(entry.path().filename().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

class MidiSongTest : public testing::ApplicationTest {
  protected:
    // The program at its main window, the song chosen in the dialog.
    testing::ProgramDriver AtMainWindow(Application& app, const std::string& chosen) {
        chosenRoll = chosen;
        testing::ProgramDriver driver(app, fakeTime, fakeTimers, dialogs);
        EXPECT_TRUE(app.Start());
        EXPECT_TRUE(driver.Click("START"));
        return driver;
    }
    static bool Enabled(Application& app, TransportLabelId label) {
        return app.piano().label(label).isEnabled();
    }
    // The notes started, without their velocities, as "90 3C".
    Strings PlayedBy(testing::ProgramDriver& driver, const QString& label) {
        backend.ClearEvents();
        EXPECT_TRUE(driver.Click(label));
        litAtStart = driver.Highlighted();
        driver.RunFor(5s);
        EXPECT_FALSE(driver.Armed(timer_names::kStep));
        Strings notes = NotesOn();
        for (std::string& note : notes) {
            note.resize(5);
        }
        return notes;
    }

    std::string litAtStart;   // the words lit as the song starts
    testing::TempFolder own;  // where the user keeps songs
    const std::string song = GreetingSong();
};

TEST_F(MidiSongTest, AMidiFilePlaysWithItsWordsAndItsTuneFromTheSongFolder) {
    const fs::path source = own.Write("greeting.mid", song);
    Application app(Services());
    testing::ProgramDriver driver = AtMainWindow(app, source.string());

    ASSERT_TRUE(driver.Click("OPEN"));
    EXPECT_EQ(driver.Lyrics(), "Greeting\n\nHello!\n");
    EXPECT_EQ(driver.Highlighted(), "Greeting\n");
    EXPECT_TRUE(Enabled(app, TransportLabelId::Play));
    EXPECT_TRUE(dialogs.messages.empty());

    // PLAY: every pitched note, the words lit from the start; MELODY: the sung notes alone.
    EXPECT_EQ(PlayedBy(driver, "PLAY"), (Strings{"90 30", "90 48", "90 2B", "90 4C"}));
    EXPECT_EQ(litAtStart, "Hello!\n");
    ASSERT_TRUE(driver.Click("OPEN"));
    EXPECT_EQ(PlayedBy(driver, "MELODY"), (Strings{"90 48", "90 4C"}));
    EXPECT_EQ(litAtStart, "Hello!\n");

    // The roll lies in the user's song folder, made private; nothing was written beside the song.
    EXPECT_EQ(Files(songFolder), (Strings{".sources", "greeting.rvx"}));
    EXPECT_EQ(fs::status(songFolder).permissions(), fs::perms::owner_all);
    EXPECT_EQ(Files(own.path()), (Strings{"greeting.mid"}));
    EXPECT_EQ(own.Read("greeting.mid"), song);
}

// The second OPEN finds the roll made by the first, with what the user changed in it; a song of
// the same name from elsewhere gets a roll of its own.
TEST_F(MidiSongTest, ASecondOpenUsesTheRollMadeBeforeAndANameClashGetsANumber) {
    const fs::path source = own.Write("greeting.kar", song);
    Application app(Services());
    testing::ProgramDriver driver = AtMainWindow(app, source.string());
    ASSERT_TRUE(driver.Click("OPEN"));
    const fs::path roll = songFolder / "greeting.rvx";
    std::ofstream(roll, std::ios::trunc) << "[0]\nTitle=Hello Again\nLines=0\n[Words]\n0=mine\n";

    ASSERT_TRUE(driver.Click("RESET"));
    ASSERT_TRUE(driver.Click("OPEN"));
    EXPECT_EQ(driver.Lyrics(), "Hello Again\nmine\n");

    testing::TempFolder elsewhere;
    chosenRoll = elsewhere.Write("greeting.mid", song).string();
    ASSERT_TRUE(driver.Click("RESET"));
    ASSERT_TRUE(driver.Click("OPEN"));
    EXPECT_EQ(driver.Lyrics(), "Greeting\n\nHello!\n");
    EXPECT_EQ(Files(songFolder), (Strings{".sources", "greeting-2.rvx", "greeting.rvx"}));
    EXPECT_NE(ReadFile(roll).find("0=mine"), std::string::npos);
}

TEST_F(MidiSongTest, ADamagedFileShowsTheImportsMessageAndLeavesTheWindowIdle) {
    const fs::path roll = folder.Write("song.rvx", "[0]\nTitle=Kept\nLength=4\nTempo=100\n");
    Application app(Services());
    testing::ProgramDriver driver = AtMainWindow(app, roll.string());
    ASSERT_TRUE(driver.Click("OPEN"));

    std::string damaged = song;
    damaged.resize(damaged.size() / 2);
    chosenRoll = own.Write("damaged.mid", damaged).string();
    ASSERT_TRUE(driver.Click("RESET"));
    ASSERT_TRUE(driver.Click("OPEN"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_TRUE(dialogs.messages[0].starts_with("|")) << "titled as the program's own";
    EXPECT_GT(dialogs.messages[0].size(), 1u);
    EXPECT_EQ(driver.Highlighted(), "ROLLAVOX");
    EXPECT_TRUE(Enabled(app, TransportLabelId::Open));
    EXPECT_FALSE(Enabled(app, TransportLabelId::Play));
    EXPECT_FALSE(Enabled(app, TransportLabelId::Melody));
    EXPECT_FALSE(Enabled(app, TransportLabelId::Reset));
    EXPECT_EQ(app.state().currentStep, 0);
    EXPECT_EQ(Files(songFolder), Strings{});
}

}  // namespace
}  // namespace rollavox
