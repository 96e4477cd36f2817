/*
 * Checks the list of song titles gathered from the program's folder and the user's own. Each case
 * describes the files of both folders; Put creates them, and the test compares the result of
 * ListSongLibrary with the expected titles in order. Some files are given by a marker instead of a
 * text, for things that cannot be read as a roll. The user's folder is passed on even when it does
 * not exist, as a new user would have it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "lyrics/SongLibrary.h"
#include "profile/AtomicFile.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

namespace fs = std::filesystem;

// What a file of a case holds: a roll's text, or one of these.
constexpr std::string_view kFolder = "<folder>";
constexpr std::string_view kBrokenLink = "<link to nothing>";
constexpr std::string_view kTooLarge = "<larger than a roll can be>";

struct LibraryFile {
    std::string name;
    std::string holds;
};

std::string Roll(std::string_view title) {
    return "[0]\r\nTitle=" + std::string(title) + "\r\nTempo=250\r\n";
}

struct LibraryCase {
    const char* name;
    std::vector<LibraryFile> shipped;  // in the program folder
    // Must be empty when ownFolder is false: writing into a folder that is not there fails without
    // a word.
    std::vector<LibraryFile> own;      // in the user's song folder
    bool ownFolder;                    // whether the user's song folder exists
    std::vector<std::string> titles;
};

void WriteFile(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

class SongLibraryTest : public ::testing::TestWithParam<LibraryCase> {
  protected:
    static void Put(const fs::path& folder, const LibraryFile& file) {
        const fs::path path = folder / file.name;
        if (file.holds == kFolder) {
            fs::create_directory(path);
        } else if (file.holds == kBrokenLink) {
            // The target is never created, so the link is listed in the folder but cannot be
            // opened.
            fs::create_symlink(folder / "gone.rvx", path);
        } else if (file.holds == kTooLarge) {
            // The file begins as a proper roll and is padded with spaces to one byte over the
            // limit. Only its size can keep "Too Large" out of the list.
            std::string text = Roll("Too Large");
            text.resize(kMaxProfileFileBytes + 1, ' ');
            WriteFile(path, text);
        } else {
            WriteFile(path, file.holds);
        }
    }

    testing::TempFolder program;
    testing::TempFolder user;
};

TEST_P(SongLibraryTest, ListsTheTitlesOfTheRolls) {
    const LibraryCase& c = GetParam();
    const fs::path songs = user / "songs";
    if (c.ownFolder) {
        fs::create_directory(songs);
    }
    for (const LibraryFile& file : c.shipped) {
        Put(program.path(), file);
    }
    for (const LibraryFile& file : c.own) {
        Put(songs, file);
    }
    const std::vector<fs::path> folders = {program.path(), songs};
    EXPECT_EQ(ListSongLibrary(folders), c.titles);
}

// "Intro" and "KeyMap.ini" must stay out of the list for want of the .rvx extension, although
// "Intro" holds the same kind of text as a roll.
const std::vector<LibraryFile> kShipped = {
    {"OhSusanna.rvx", Roll("Oh! Susanna")},
    {"AmazingGrace.rvx", Roll("Amazing Grace")},
    {"AuldLangSyne.rvx", Roll("Auld Lang Syne")},
    {"Intro", "[1]\r\n1=60\r\n"},
    {"KeyMap.ini", "[Keys]\r\n"},
};

// Extensions match in any case, so "Banjo.RVX" is listed. Titles count as equal only letter for
// letter: three rolls named "Amazing Grace" give one entry, while "amazing grace" keeps its own.
// An empty "Title" falls back to the file name, but a roll without that key is "Untitled". A title
// is cut at 35 characters, which ends the long one at "Cha".
INSTANTIATE_TEST_SUITE_P(
    Folders, SongLibraryTest,
    ::testing::Values(
        LibraryCase{
            "ShippedOnly", kShipped, {}, false, {"Amazing Grace", "Auld Lang Syne", "Oh! Susanna"}},
        LibraryCase{"ShippedAndOwnWithoutRegardToCase",
                    kShipped,
                    {{"Yesterday.rvx", Roll("yesterday once more")},
                     {"Banjo.RVX", Roll("Banjo Song")},
                     {"Banjo.mid", "MThd"}},
                    true,
                    {"Amazing Grace", "Auld Lang Syne", "Banjo Song", "Oh! Susanna",
                     "yesterday once more"}},
        LibraryCase{"UnreadableRollsLeftOut",
                    {{"Song.rvx", Roll("Song")}, {"Folder.rvx", std::string(kFolder)}},
                    {{"Gone.rvx", std::string(kBrokenLink)}, {"Huge.rvx", std::string(kTooLarge)}},
                    true,
                    {"Song"}},
        LibraryCase{"OneTitleOnce",
                    {{"AmazingGrace.rvx", Roll("Amazing Grace")}},
                    {{"Grace.rvx", Roll("Amazing Grace")},
                     {"Grace-2.rvx", Roll("Amazing Grace")},
                     {"grace-3.rvx", Roll("amazing grace")}},
                    true,
                    {"Amazing Grace", "amazing grace"}},
        LibraryCase{"ABlankTitleGoesByTheFileName",
                    {},
                    {{"Tune.rvx", "[1]\r\n1=60\r\n"}, {"Blank.rvx", Roll("")}},
                    true,
                    {"Blank", "Untitled"}},
        LibraryCase{"TitlesAsTheRollsSpellThem",
                    {},
                    {{"Cafe.rvx", Roll("Caf\xE9 Song")},
                     {"Long.rvx", Roll("A Title Longer Than Thirty-Five Characters")}},
                    true,
                    {"A Title Longer Than Thirty-Five Cha", "Caf\u00E9 Song"}},
        LibraryCase{"NoFolders", {}, {}, false, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SongLibrary, FoldersNotGivenAddNothing) {
    // An empty path stands for a folder that was not given; it must not be taken for the current
    // folder.
    const std::vector<fs::path> folders = {fs::path(), fs::path("/nonexistent/rollavox/songs")};
    EXPECT_TRUE(ListSongLibrary(folders).empty());
}

}  // namespace
}  // namespace rollavox
