/*
 * Checks how a MIDI file becomes a roll in the user's song folder and is found there again. The
 * tests write small MIDI files to one temporary folder and ask a SongFolder in another for their
 * rolls, then compare paths and bytes. A record named .sources in the song folder ties a roll to
 * its source by size, modification time and resolved path. While that record fits and the roll
 * exists, RollFor returns the roll untouched; otherwise it converts the file. Import converts in
 * either case.
 */
#include "lyrics/SongFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "lyrics/ImportedSources.h"
#include "support/SmfBuilder.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

namespace fs = std::filesystem;

// Three quarter notes at 120 beats a minute, sung "la la la".
std::string Tune(int firstNote = 60) {
    // Times are deltas in ticks, 480 to a quarter note. Only the note-off moves time on, so each
    // note starts where the one before it ended.
    testing::SmfBuilder smf(1, 480);
    smf.AddTrack().TrackName(0, "Tune").Tempo(0, 500000);
    testing::SmfTrack& voice = smf.AddTrack();
    for (int note = firstNote; note < firstNote + 6; note += 2) {
        voice.Lyric(0, "la ").NoteOn(0, 0, note).NoteOff(480, 0, note);
    }
    const testing::Bytes bytes = smf.Build();
    return {bytes.begin(), bytes.end()};
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const fs::path& file, const std::string& bytes) {
    // The stream is a temporary, so the file is flushed and closed before the next statement reads
    // it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A failed import is reported with its own message. The empty path returned then makes the
// caller's comparison fail too, but the test runs on.
fs::path RollOf(std::variant<fs::path, ImportFailure> made) {
    if (const auto* failure = std::get_if<ImportFailure>(&made)) {
        ADD_FAILURE() << failure->message;
        return {};
    }
    return std::get<fs::path>(made);
}

// The user's song folder two levels below a home that has neither yet.
class SongFolderTest : public ::testing::Test {
  protected:
    fs::path Source(const std::string& name, const std::string& bytes = Tune()) const {
        return own.Write(name, bytes);
    }

    testing::TempFolder home;
    testing::TempFolder own;  // where the user keeps MIDI files
    // The order of these members matters: data is built from home, and songs from data. Neither
    // folder is on disk until a test or SongFolder makes it.
    fs::path data = home / "share";
    SongFolder songs{data / "rollavox" / "songs"};
};

TEST(MidiFileName, TakesMidiAndKaraokeFilesInAnyCase) {
    for (const char* name : {"a.mid", "B.MID", "c.midi", "D.Midi", "e.kar", "F.KAR", "/x/g.mId"}) {
        EXPECT_TRUE(IsMidiFileName(name)) << name;
    }
    // The ending must be a whole extension after a name: ".mid" alone has nothing before it, and
    // "d.karaoke" only begins like ".kar".
    for (const char* name : {"a.rvx", "b.mid.txt", "mid", ".mid", "c.mi", "", "d.karaoke"}) {
        EXPECT_FALSE(IsMidiFileName(name)) << name;
    }
}

// The record reads the same whichever standard library wrote it: times from the Unix epoch.
TEST(SourceFileLook, IsTheFileWithItsLinksResolvedAndItsTimeFromTheUnixEpoch) {
    const testing::TempFolder folder;
    const fs::path file = folder.Write("a.mid", "MThd");
    fs::create_symlink(file, folder / "link.mid");
    // The system's own stat gives the time to compare with, since std::filesystem leaves the epoch
    // of its file clock to the library.
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    const auto look = LookAtSource(folder / "link.mid");
    ASSERT_TRUE(look);
    EXPECT_EQ(look->path, fs::canonical(file).string());
    EXPECT_EQ(look->size, 4u);
    EXPECT_EQ(look->modifiedNs, status.st_mtim.tv_sec * 1'000'000'000LL + status.st_mtim.tv_nsec);
    EXPECT_FALSE(LookAtSource(folder / "missing.mid"));
}

TEST_F(SongFolderTest, TheFirstSongMakesThePrivateFoldersAndItsRoll) {
    const fs::path source = Source("tune.mid");
    const fs::path roll = RollOf(songs.RollFor(source));
    EXPECT_EQ(roll, songs.path() / "tune.rvx");
    EXPECT_NE(Read(roll).find("Tempo="), std::string::npos) << Read(roll);
    // The permissions must be exactly 0700 on each level that was made, not just on the last
    // folder.
    for (const fs::path& made : {data, data / "rollavox", songs.path()}) {
        EXPECT_EQ(fs::status(made).permissions(), fs::perms::owner_all) << made;
    }
    // Nothing beside the user's file, which is as it was.
    EXPECT_EQ(Read(source), Tune());
    EXPECT_EQ(std::distance(fs::directory_iterator(own.path()), {}), 1);
}

TEST_F(SongFolderTest, TheSameFileOpensTheRollMadeBeforeWithTheUsersChanges) {
    const fs::path source = Source("tune.kar");
    const fs::path roll = RollOf(songs.RollFor(source));
    // The edit serves as a marker: a second conversion would overwrite it.
    Write(roll, "[0]\nTitle=Edited\n");
    EXPECT_EQ(RollOf(songs.RollFor(source)), roll);
    // Another spelling of the same path has to lead to the same record.
    EXPECT_EQ(RollOf(songs.RollFor(own / "." / "tune.kar")), roll);
    EXPECT_EQ(Read(roll), "[0]\nTitle=Edited\n");
}

// A changed file, or a roll the user took away, is made again under the same name; an import
// asked for converts whatever the roll holds.
TEST_F(SongFolderTest, AChangedFileOrAMissingRollIsMadeAgain) {
    const fs::path source = Source("tune.midi");
    const fs::path roll = RollOf(songs.RollFor(source));
    const std::string first = Read(roll);

    // The two tunes differ only in their note numbers, one byte each, so the file keeps its size
    // and the size alone cannot show the change.
    Write(source, Tune(70));
    EXPECT_EQ(RollOf(songs.RollFor(source)), roll);
    const std::string changed = Read(roll);
    EXPECT_NE(changed, first);

    fs::remove(roll);
    EXPECT_EQ(RollOf(songs.RollFor(source)), roll);
    EXPECT_EQ(Read(roll), changed);

    Write(roll, "[0]\nTitle=Edited\n");
    // The source is unchanged here, so RollFor would have kept the edited roll.
    const auto imported = songs.Import(source);
    ASSERT_TRUE(std::holds_alternative<ImportedSong>(imported));
    EXPECT_EQ(std::get<ImportedSong>(imported).roll, roll);
    EXPECT_EQ(Read(roll), changed);
}

TEST_F(SongFolderTest, AnotherSongOfTheSameNameGetsANumber) {
    // Make returns a value only on failure. The folder must exist before a roll can be put there
    // that no record ties to a source.
    ASSERT_FALSE(songs.Make());
    Write(songs.path() / "tune.rvx", "[0]\nTitle=Shipped\n");
    fs::create_directory(own / "b");
    const fs::path first = Source("tune.mid");
    const fs::path second = Source("b/tune.MID", Tune(72));

    EXPECT_EQ(RollOf(songs.RollFor(first)), songs.path() / "tune-2.rvx");
    EXPECT_EQ(RollOf(songs.RollFor(second)), songs.path() / "tune-3.rvx");
    // The first file keeps its number after the second has taken the next one.
    EXPECT_EQ(RollOf(songs.RollFor(first)), songs.path() / "tune-2.rvx");
    EXPECT_EQ(Read(songs.path() / "tune.rvx"), "[0]\nTitle=Shipped\n");
}

// A roll whose name another file took after its own was removed belongs to that file now.
TEST_F(SongFolderTest, ANameTakenOverBelongsToItsNewFile) {
    const fs::path first = Source("tune.mid");
    const fs::path roll = RollOf(songs.RollFor(first));
    fs::remove(roll);
    fs::create_directory(own / "b");
    const fs::path second = Source("b/tune.mid", Tune(72));
    EXPECT_EQ(RollOf(songs.RollFor(second)), roll);
    const std::string secondRoll = Read(roll);

    // The first file still has its old size and time, so a record left for it would match.
    // Following it would open or overwrite the second file's roll.
    EXPECT_EQ(RollOf(songs.RollFor(first)), songs.path() / "tune-2.rvx");
    EXPECT_EQ(Read(roll), secondRoll);
}

TEST_F(SongFolderTest, AFileThatCannotBeConvertedLeavesNothingBehind) {
    for (const std::string& bytes : {std::string("not a MIDI file"), std::string()}) {
        const fs::path source = Source("bad.mid", bytes);
        const auto made = songs.RollFor(source);
        ASSERT_TRUE(std::holds_alternative<ImportFailure>(made));
        EXPECT_FALSE(std::get<ImportFailure>(made).message.empty());
        // Not even the folders above the song folder may be left after a failed conversion.
        EXPECT_FALSE(fs::exists(data));
        EXPECT_EQ(Read(source), bytes);
    }
}

TEST_F(SongFolderTest, AFolderThatCannotBeMadeIsSaid) {
    Write(data, "a file where the folder would go");
    const auto made = songs.RollFor(Source("tune.mid"));
    ASSERT_TRUE(std::holds_alternative<ImportFailure>(made));
    // The message names the song folder that was wanted and also the part of its path that stands
    // in the way.
    EXPECT_EQ(std::get<ImportFailure>(made).message, "The song folder " + songs.path().string() +
                                                         " cannot be made: " + data.string() +
                                                         " is not a folder.");
    EXPECT_TRUE(songs.Make().has_value());

    const auto nowhere = SongFolder("").RollFor(Source("tune.mid"));
    ASSERT_TRUE(std::holds_alternative<ImportFailure>(nowhere));
    EXPECT_EQ(std::get<ImportFailure>(nowhere).message,
              "There is no song folder to keep the song in.");
}

// The record is the user's to spoil: lines that are not ours are passed over, and none can send
// a roll out of the folder.
TEST_F(SongFolderTest, ARecordThatIsSpoiltOrPointsOutsideIsIgnored) {
    const fs::path source = Source("tune.mid");
    const auto now = LookAtSource(source);
    ASSERT_TRUE(now);
    ASSERT_FALSE(songs.Make());
    // Size, time and path are all correct for this source, so the last two records can be refused
    // only for their roll names.
    const std::string stamp = std::to_string(now->size) + "\t" + std::to_string(now->modifiedNs);
    Write(songs.path() / ".sources", "junk\n\t\t\t\n1\tx\ty\tz\n" + stamp + "\t../outside.rvx\t" +
                                         now->path + "\n" + stamp + "\t..\t" + now->path + "\n");
    EXPECT_EQ(RollOf(songs.RollFor(source)), songs.path() / "tune.rvx");
    EXPECT_FALSE(fs::exists(songs.path().parent_path() / "outside.rvx"));
}

// Names may hold tabs and line ends; the record keeps them apart.
TEST_F(SongFolderTest, FileNamesWithTabsAndLineEndsAreFoundAgain) {
    const fs::path source = Source("tab\there\nnew\\line.mid");
    const fs::path roll = RollOf(songs.RollFor(source));
    EXPECT_EQ(roll, songs.path() / "tab\there\nnew\\line.rvx");
    // The bytes need not be a roll. They only show that the record was found and nothing was
    // converted again.
    Write(roll, "edited");
    EXPECT_EQ(RollOf(songs.RollFor(source)), roll);
    EXPECT_EQ(Read(roll), "edited");
}

}  // namespace
}  // namespace rollavox
