/*
 * Drives the OPEN button from the choice of a file to the playing of its song. Choose stores a
 * path and clicks; the opener gets that path back through chooseRoll and reports trouble through
 * tell, which fills a list. The tests then look at the button labels, the lyrics text, the path of
 * the open roll and the notes played. Rolls are opened where they lie, while MIDI files are first
 * converted into the song folder. A file that cannot be used leaves the window idle and the
 * earlier roll's path in place.
 */
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "lyrics/SongOpener.h"
#include "playback/SequencerFixture.h"
#include "support/JunkBytes.h"
#include "support/SmfBuilder.h"
#include "support/UnicodeFiles.h"

namespace rollavox {
namespace {

namespace fs = std::filesystem;

// The states of the buttons after a failed or cancelled OPEN, and after a successful one. Fields
// not named keep their defaults.
constexpr TransportLabelStates kIdle{.open = true};
constexpr TransportLabelStates kOpened{.play = true, .melody = true, .reset = true};

// OPEN with the file the test chooses in the dialog, then PLAY.
class SongOpenerTest : public testing::SequencerFixture {
  protected:
    void Choose(const fs::path& path) {
        chosen = path.string();
        opener.OpenClicked();
    }
    // None of these rolls has a "Length": the first tick ends the song.
    void ExpectOneStepSong() {
        player.PlayClicked();
        RunUntil(1000);
        EXPECT_TRUE(SongEnded());
    }

    // The opener's callbacks use chosen and told through this, and songs is built from userData.
    // They are declared before opener, so they exist before it and outlive it.
    std::string chosen;
    std::vector<std::string> told;
    testing::TempFolder userData;
    SongFolder songs{userData / "songs"};
    SongOpener opener{
        SongOpenerParts{.roll = roll,
                        .state = state,
                        .player = player,
                        .lyrics = lyrics,
                        .songs = songs,
                        .chooseRoll = [this] { return chosen; },
                        .tell = [this](const std::string& text) { told.push_back(text); }}};
};

std::string Repeated(std::string_view piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// The longest words section a header can ask for, its lines hidden among many other keys.
std::string CrowdedWords() {
    std::string text = "[0]\nLines=32767\n[Words]\n";
    for (int i = 0; i < 200'000; ++i) {
        text += "x" + std::to_string(i) + "=not a line\n";
    }
    return text + "32767=end\n";
}

struct OpenCase {
    const char* name;
    std::string roll;
    std::string lyricsText;
};

class BadRollOpening : public SongOpenerTest, public ::testing::WithParamInterface<OpenCase> {};

TEST_P(BadRollOpening, ShowsWhatTheRollHoldsAndPlays) {
    Choose(folder.Write("bad.rvx", GetParam().roll));
    EXPECT_EQ(labels.shown, kOpened);
    EXPECT_EQ(lyrics.text, GetParam().lyricsText);
    ExpectOneStepSong();
}

const std::string kHundredThousand(100'000, 'x');

// A title is cut at 35 characters and a words line at 63. The cut counts the roll's own
// characters: byte 93 is an opening quote that takes three bytes in UTF-8, and 63 whole quotes
// remain. "Lines" at 99999 does not fit 16 bits and gives the title alone. A title made of
// carriage returns is empty, not absent, so it shows as an empty line and not as "Untitled".
INSTANTIATE_TEST_SUITE_P(
    Rolls, BadRollOpening,
    ::testing::Values(OpenCase{"Empty", "", "Untitled\r\n"},
                      OpenCase{"BinaryJunk", testing::JunkBytes(64 * 1024), "Untitled\r\n"},
                      OpenCase{"HundredThousandCharacterLines",
                               "[0]\nTitle=" + kHundredThousand + "\nLines=1\n[Words]\n0=" +
                                   kHundredThousand + "\n1=" + std::string(100'000, '\x93') + "\n",
                               std::string(35, 'x') + "\r\n" + std::string(63, 'x') + "\r\n" +
                                   Repeated("\u201C", 63) + "\r\n"},
                      OpenCase{"CarriageReturnsEndTheTitle",
                               "[0]\nTitle=" + std::string(100'000, '\r') + "\nLines=0\n",
                               "\r\n\r\n"},
                      OpenCase{"LinesBeyondSixteenBitsShowNone",
                               "[0]\nLines=99999\n[Words]\n0=zero\n", "Untitled\r\n"},
                      OpenCase{"LongestWordsAmongManyKeys", CrowdedWords(),
                               "Untitled\r\n" + Repeated("\r\n", 32767) + "end\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

struct MarkedCase {
    const char* name;
    std::string bytes;
};

class MarkedRollOpening : public SongOpenerTest,
                          public ::testing::WithParamInterface<MarkedCase> {};

// A roll saved with a byte-order mark, in UTF-8 or UTF-16, shows its own characters and plays.
TEST_P(MarkedRollOpening, ShowsItsRealCharactersAndPlaysEveryStep) {
    Choose(folder.Write("marked.rvx", GetParam().bytes));
    EXPECT_EQ(lyrics.text, "\u00C7a ira \u266A\r\nGr\u00FC\u00DFe\r\n\u201Cquoted\u201D\r\n");
    player.PlayClicked();
    RunUntil(1000);
    // With "Tempo" at 100 the first step sounds at 100 and the second at 200. The end comes one
    // step later, at 300, and silences the last note.
    EXPECT_EQ(Notes(),
              (std::vector<std::string>{"100 on 60", "200 off 60", "200 on 62", "300 off 62"}));
    EXPECT_TRUE(SongEnded());
}

// The music note in the title has no place in Windows-1252, so it comes out right only if the mark
// decides how the bytes are read. Both texts must stay the same, as one expected result serves the
// three encodings.
const std::string kMarkedRollUtf8 =
    "[0]\r\nTitle=\u00C7a ira \u266A\r\nLines=1\r\nTempo=100\r\nLength=2\r\n[Words]\r\n"
    "0=Gr\u00FC\u00DFe\r\n1=\u201Cquoted\u201D\r\n[1]\r\n1=60\r\n[2]\r\n1=62\r\n";
const std::u16string kMarkedRollUtf16 =
    u"[0]\r\nTitle=\u00C7a ira \u266A\r\nLines=1\r\nTempo=100\r\nLength=2\r\n[Words]\r\n"
    u"0=Gr\u00FC\u00DFe\r\n1=\u201Cquoted\u201D\r\n[1]\r\n1=60\r\n[2]\r\n1=62\r\n";

INSTANTIATE_TEST_SUITE_P(
    Rolls, MarkedRollOpening,
    ::testing::Values(MarkedCase{"Utf8", "\xEF\xBB\xBF" + kMarkedRollUtf8},
                      MarkedCase{"Utf16LittleEndian", testing::Utf16File(kMarkedRollUtf16, false)},
                      MarkedCase{"Utf16BigEndian", testing::Utf16File(kMarkedRollUtf16, true)}),
    [](const auto& info) { return std::string(info.param.name); });

// OPEN lets go of the roll it replaces: however many rolls are opened in turn, the program
// holds the parsed copy of one.
TEST_F(SongOpenerTest, HoldsOnlyTheOpenRollsParsedCopy) {
    std::string text = "[0]\nTitle=Many words\nLines=3\n[Words]\n";
    for (int i = 0; i < 100'000; ++i) {
        text += std::to_string(i) + "=x\n";
    }
    for (int n = 0; n < 5; ++n) {
        // A new name each time keeps the store from answering with the copy it already has.
        const fs::path path = folder.Write("roll" + std::to_string(n) + ".rvx", text);
        Choose(path);
        // A fresh store that has read only this roll gives the size of one parsed copy. The read
        // is needed because it makes the store parse the file.
        ProfileStore alone;
        alone.ReadInt(path, "0", "Lines", -1);
        EXPECT_EQ(store.CachedBytes(), alone.CachedBytes()) << "after roll " << n;
    }
}

// Opening a named pipe must not wait for a program to write into it; it reads as empty.
TEST_F(SongOpenerTest, ANamedPipeOpensAtOnceAsAnEmptyRoll) {
    const fs::path pipe = folder / "pipe.rvx";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    Choose(pipe);
    // The pipe counts as opened, unlike a folder with the same extension.
    EXPECT_EQ(labels.shown, kOpened);
    EXPECT_EQ(lyrics.text, "Untitled\r\n");
    ExpectOneStepSong();
}

TEST_F(SongOpenerTest, WhatCannotBeReadIsNotOpened) {
    const fs::path song = folder.Write("song.rvx", "[0]\nTitle=Kept\n");
    Choose(song);
    fs::create_directory(folder / "folder.rvx");
    fs::create_directory(folder / "folder.mid");
    // The empty path is what a cancelled dialog returns. The list also has a folder and a missing
    // file for each kind, roll and MIDI.
    for (const fs::path& path : {folder / "folder.rvx", folder / "missing.rvx", fs::path(),
                                 folder / "folder.mid", folder / "missing.mid"}) {
        SCOPED_TRACE(path.string());
        // Cleared before each try, so that a true afterwards comes from this OPEN and not from the
        // one before.
        lyrics.idle = false;
        Choose(path);
        EXPECT_EQ(labels.shown, kIdle);
        EXPECT_TRUE(lyrics.idle);
        EXPECT_EQ(roll.songPath(), song);
    }
    // None of these is worth a message, and no song folder may be made for a MIDI file that cannot
    // be read.
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(fs::exists(songs.path()));
}

// Two quarter notes at 120 beats a minute under a title, sung "Hel-lo".
std::string TwoNoteSong() {
    testing::SmfBuilder smf(1, 480);
    smf.AddTrack().TrackName(0, "Greeting").Tempo(0, 500000);
    smf.AddTrack()
        .Lyric(0, "Hel")
        .NoteOn(0, 0, 60)
        .NoteOff(480, 0, 60)
        .Lyric(0, "lo")
        .NoteOn(0, 0, 64)
        .NoteOff(480, 0, 64);
    const testing::Bytes bytes = smf.Build();
    return {bytes.begin(), bytes.end()};
}

// Keeps only the starts and drops their times: "100 on 60" becomes "on 60", and "200 off 60" is
// left out. A converted song can then be checked for its notes without fixing the tempo the import
// chose.
std::vector<std::string> NotesStarted(const std::vector<std::string>& notes) {
    std::vector<std::string> started;
    for (const std::string& note : notes) {
        if (note.find(" on ") != std::string::npos) {
            started.push_back(note.substr(note.find(" on ") + 1));
        }
    }
    return started;
}

TEST_F(SongOpenerTest, AMidiFileOpensAsTheRollMadeFromIt) {
    const std::string midi = TwoNoteSong();
    const fs::path source = folder.Write("hello.mid", midi);
    Choose(source);
    EXPECT_EQ(roll.songPath(), songs.path() / "hello.rvx");
    EXPECT_EQ(labels.shown, kOpened);
    // The two syllables are joined into one word, and an empty line separates the title from the
    // words.
    EXPECT_EQ(lyrics.text, "Greeting\r\n\r\nHello\r\n");
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(folder.Read("hello.mid"), midi);

    player.PlayClicked();
    RunUntil(5000);
    EXPECT_EQ(NotesStarted(Notes()), (std::vector<std::string>{"on 60", "on 64"}));
    EXPECT_TRUE(SongEnded());
}

// The import's own words are shown; the window is left as a cancel leaves it.
TEST_F(SongOpenerTest, AMidiFileThatCannotBeConvertedIsSaid) {
    const fs::path song = folder.Write("song.rvx", "[0]\nTitle=Kept\n");
    Choose(song);
    // One file starts with the right tag and then breaks off into junk; the other has no tag at
    // all.
    for (const std::string& bytes : {std::string("MThd junk"), std::string(100, '\0')}) {
        lyrics.idle = false;
        told.clear();
        Choose(folder.Write("damaged.kar", bytes));
        // Stops here if nothing was told, since the next line reads the first message.
        ASSERT_EQ(told.size(), 1u);
        EXPECT_FALSE(told[0].empty());
        EXPECT_EQ(labels.shown, kIdle);
        EXPECT_TRUE(lyrics.idle);
        EXPECT_EQ(roll.songPath(), song);
    }
}

}  // namespace
}  // namespace rollavox
