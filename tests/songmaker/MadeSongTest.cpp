/*
 * Builds one small song from two recorded passes and two synced lines, then follows it through the
 * stages a finished song takes: roll text, a saved file, and playback. The fixture's constructor
 * does the recording and the syncing, so each fixture test starts from the same song and alters
 * only what it checks. Text() turns that song into the roll text, which one test compares line by
 * line and others save or open and play on the sequencer. The SongFile tests need no recording and
 * cover only file names and folders.
 */
#include "songmaker/MadeSong.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "lyrics/SongFolder.h"
#include "playback/SequencerFixture.h"

namespace rollavox {
namespace {

using std::chrono::milliseconds;
using Strings = std::vector<std::string>;

// Both passes are given this as the start of step 1, so At() turns the same offset into the same
// step in either pass.
constexpr auto kStepOne = milliseconds(2000);

// Ends each line with CR LF, the last one too, as the roll text does. An empty string in the list
// becomes the blank line between two sections.
std::string Lines(const Strings& lines) {
    std::string text;
    for (const auto& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// A bar at 120 beats a minute (16 steps of 125 ms): a chord held for half the bar, then a tune of
// three notes over it, the last held past the end; two lines sung from steps 5 and 9.
class MadeSong : public testing::SequencerFixture {
  protected:
    // With 125 ms steps, the chord at 0 to 1000 ms takes steps 1 to 8. The tune is played slightly
    // off the grid on purpose: 490 ms is 3.92 steps and rounds to 4, which is step 5, while 760 ms
    // rounds to step 7 and 1010 ms to step 9.
    MadeSong() {
        recording.BeginPass(kStepOne);
        for (const int note : {48, 55}) {
            recording.Press(At(0), note, 100, NoteSource::ComputerKeys);
            recording.Release(At(1000), note, NoteSource::ComputerKeys);
        }
        recording.EndPass(At(2000));
        recording.BeginPass(kStepOne);
        recording.Press(At(490), 60, 100, NoteSource::ScreenKeys);
        recording.Release(At(740), 60, NoteSource::ScreenKeys);
        recording.Press(At(760), 62, 100, NoteSource::ScreenKeys);
        recording.Release(At(990), 62, NoteSource::ScreenKeys);
        // This note gets no release. The pass ends at 2300 ms, past the song's 2000 ms, so the
        // note is cut at step 16 and is eight steps long.
        recording.Press(At(1010), 64, 100, NoteSource::MidiInput);
        recording.EndPass(At(2300));
        recording.MarkMelody(1);

        words.SetText("Hello\nworld\n");
        // Syncing needs the song's shape first; the taps then go to the lines in order, "Hello" to
        // step 5 and "world" to step 9.
        words.BeginSync(recording.shape());
        words.Tap(5);
        words.Tap(9);
    }
    static Nanoseconds At(long long ms) { return kStepOne + milliseconds(ms); }

    std::string Text() const { return RollText(MakeRoll(naming, recording, words)); }

    SongRecording recording{SongShape::Of(120, 1)};
    SungLines words;
    SongNaming naming{"My Song", "G"};
};

// A code is 100 x (length - 1) + note, so 48 held for eight steps is 748 and 60 held for two is
// 160. Each sung line has an empty one before it, which puts "Hello" at index 1 and "world" at
// index 3, the numbers the L entries use. The intro of 4 is the step before the first line's step
// 5.
TEST_F(MadeSong, TheRollHoldsTheHeaderTheWordsAndOnlyTheStepsThatHoldSomething) {
    EXPECT_EQ(Text(), Lines({"[0]",       "Title=My Song",
                             "Lines=3",   "Tempo=125",
                             "Length=16", "Intro=4",
                             "Key=G",     "",
                             "[Words]",   "0=",
                             "1=Hello",   "2=",
                             "3=world",   "",
                             "[Volume]",  "0=100",
                             "",          "[1]",
                             "1=748",     "2=755",
                             "",          "[5]",
                             "1=160",     "M=60",
                             "L=1",       "",
                             "[7]",       "1=162",
                             "M=62",      "",
                             "[9]",       "1=764",
                             "M=64",      "L=3"}));
}

// With the words gone, the 4 comes from the melody's first note on step 5. Once the mark is
// removed too, nothing is left to end an intro. A title of spaces counts as no title.
TEST_F(MadeSong, WithoutSyncedWordsTheIntroEndsBeforeTheMelodyAndWithoutAMelodyAtTheStart) {
    words.SetText("");
    EXPECT_EQ(MakeRoll(naming, recording, words).intro, 4);
    recording.MarkMelody(std::nullopt);
    const RollContent roll = MakeRoll({"  ", std::nullopt}, recording, words);
    EXPECT_EQ(roll.intro, 0);
    EXPECT_EQ(roll.title, "Untitled");
    EXPECT_FALSE(roll.key);
}

TEST_F(MadeSong, SavedOpenedAndPlayedItSoundsAsRecordedAndLightsEachLineAStepAhead) {
    SongFolder songs(folder / "data" / "songs");
    const auto saved = songs.SaveNew(SongFileStem(naming.title), Text());
    ASSERT_TRUE(std::holds_alternative<std::filesystem::path>(saved));
    const auto& path = std::get<std::filesystem::path>(saved);
    EXPECT_EQ(path.filename(), "My Song.rvx");

    roll.SetSongPath(path);
    player.RollOpened();
    EXPECT_EQ(roll.SongTitle(), "My Song");
    Start(StepMode::Accompaniment);
    RunUntil(550);  // step 4 plays at 500 ms and lights the line sung from step 5
    EXPECT_EQ(lyrics.calls, (Strings{"scroll", "line 1"}));
    RunUntil(1050);
    EXPECT_EQ(lyrics.calls, (Strings{"scroll", "line 1", "scroll", "line 3"}));
    RunUntil(4000);
    // Step n sounds at n x 125 ms.
    EXPECT_EQ(Notes(),
              (Strings{"125 on 48", "125 on 55", "625 on 60", "875 off 60", "875 on 62",
                       "1125 off 48", "1125 off 55", "1125 off 62", "1125 on 64", "2125 off 64"}));
    EXPECT_TRUE(SongEnded());
}

TEST_F(MadeSong, TheMelodyPassIsWhatMelodyPlays) {
    OpenRoll(Text());
    player.MelodyClicked();
    // Playing begins at step 5, so that step sounds at 125 ms and step 9 at 625 ms. The last note
    // would hold for eight steps until 1625 ms, which is why no "off 64" is expected by 1400 ms.
    RunUntil(1400);  // from the step after the intro, up to the end, where all notes go off
    EXPECT_EQ(Notes(),
              (Strings{"125 on 60", "375 off 60", "375 on 62", "625 off 62", "625 on 64"}));
}

TEST(SongFile, ASecondSongOfOneTitleGetsTheNextFreeName) {
    testing::TempFolder home;
    SongFolder songs(home / "songs");
    const auto first = songs.SaveNew("Tune", "a");
    const auto second = songs.SaveNew("Tune", "b");
    ASSERT_TRUE(std::holds_alternative<std::filesystem::path>(second));
    EXPECT_EQ(std::get<std::filesystem::path>(first).filename(), "Tune.rvx");
    EXPECT_EQ(std::get<std::filesystem::path>(second).filename(), "Tune-2.rvx");
    // Reading the first file back shows that the second save left its contents alone.
    std::ifstream in(std::get<std::filesystem::path>(first));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "a");
}

TEST(SongFile, AFolderThatCannotBeMadeIsSaidAndNothingIsWritten) {
    testing::TempFolder home;
    // The temporary stream closes at the end of this statement, leaving an ordinary file where the
    // song folder's parent would have to be.
    std::ofstream(home / "file") << "x";
    SongFolder songs(home / "file" / "songs");
    const auto saved = songs.SaveNew("Tune", "a");
    ASSERT_TRUE(std::holds_alternative<std::string>(saved));
    EXPECT_NE(std::get<std::string>(saved).find("is not a folder"), std::string::npos);
}

TEST(SongFile, TheNameIsTheTitleWithoutWhatAFileNameCannotHold) {
    const std::string longTitle(40, 'a');
    std::string accented;
    for (int i = 0; i < 40; ++i) {
        accented += "\xC3\xA9";  // é, two bytes
    }
    // The limit is 60 bytes, not characters, and a two-byte letter is not split. Forty é are 80
    // bytes and cut cleanly at 60; with an "a" in front, byte 60 would be the first half of a
    // letter, so the name stops at 59 bytes.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"My Song", "My Song"},
        {"AC/DC: Live?", "ACDC Live"},
        {"a\\b*c\"d<e>f|g", "abcdefg"},
        {"..hidden", "hidden"},
        {"-option", "option"},
        {"tab\there", "tabhere"},
        {"ends with dots...", "ends with dots"},
        {"   ", "Song"},
        {"", "Song"},
        {longTitle + longTitle, std::string(60, 'a')},
        {accented, accented.substr(0, 60)},
        {"a" + accented, "a" + accented.substr(0, 58)},
    };
    for (const auto& [title, stem] : cases) {
        EXPECT_EQ(SongFileStem(title), stem) << title;
    }
}

}  // namespace
}  // namespace rollavox
