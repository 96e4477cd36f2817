#include "app/ProgramFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/UserFolders.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

namespace fs = std::filesystem;

struct LayoutCase {
    const char* name;
    const char* executableFolder;  // under the prefix
    bool sharedFolder;             // whether PREFIX/share/rollavox exists
    std::optional<std::string> dataHome;
    bool installed;
};

class ProgramFilesPlace : public ::testing::TestWithParam<LayoutCase> {
  protected:
    testing::TempFolder prefix;
    testing::TempFolder home;
};

// An installed copy reads what it ships from PREFIX/share/rollavox and keeps the key map in the
// user's data folder; any other layout keeps everything beside the executable, as built.
TEST_P(ProgramFilesPlace, FollowsTheLayoutAndTheDataHome) {
    const LayoutCase& layout = GetParam();
    const fs::path executable = prefix / layout.executableFolder;
    fs::create_directories(executable);
    if (layout.sharedFolder) {
        fs::create_directories(prefix / "share" / "rollavox");
    }
    const testing::ScopedEnvironment homeVariable("HOME", home.path().string());
    const testing::ScopedEnvironment dataHome("XDG_DATA_HOME", layout.dataHome);
    const bool absolute = layout.dataHome && fs::path(*layout.dataHome).is_absolute();
    const fs::path data =
        absolute ? fs::path(*layout.dataHome) / "rollavox" : home / ".local" / "share" / "rollavox";

    const ProgramFiles files = DecideProgramFiles(executable, UserDataFolder());

    const fs::path shipped = layout.installed ? prefix / "share" / "rollavox" : executable;
    EXPECT_EQ(files.shipped, shipped);
    EXPECT_EQ(files.shippedSongs, layout.installed ? shipped / "songs" : executable);
    EXPECT_EQ(files.keyMapFolder, layout.installed ? data : executable);
    EXPECT_EQ(files.songFolder, data / "songs");
    EXPECT_FALSE(files.keyMapReadOnly);
    EXPECT_FALSE(fs::exists(data)) << "nothing is made while deciding";
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ProgramFilesPlace,
    ::testing::Values(LayoutCase{"Installed", "bin", true, std::nullopt, true},
                      LayoutCase{"InstalledWithDataHome", "bin", true, "/data/singer", true},
                      LayoutCase{"InstalledWithRelativeDataHome", "bin", true, "data", true},
                      LayoutCase{"BuildFolder", "build/bin", false, std::nullopt, false},
                      LayoutCase{"BuildFolderWithDataHome", "build/bin", false, "/data/singer",
                                 false},
                      LayoutCase{"SharedFolderMissing", "bin", false, std::nullopt, false},
                      LayoutCase{"NotInABinFolder", "games", true, std::nullopt, false}),
    [](const auto& info) { return std::string(info.param.name); });

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An installed copy laid out by hand: the shipped map in PREFIX/share/rollavox.
class UserFilesSetUp : public ::testing::Test {
  protected:
    UserFilesSetUp() {
        fs::create_directories(prefix / "bin");
        fs::create_directories(prefix / "share" / "rollavox" / "songs");
        std::ofstream(shared() / "KeyMap.ini", std::ios::binary) << kShippedMap;
    }
    fs::path shared() const { return prefix / "share" / "rollavox"; }
    ProgramFiles SetUpFor(const fs::path& dataFolder) {
        return SetUpUserFiles(DecideProgramFiles(prefix / "bin", dataFolder),
                              [this](const std::string& line) { told.push_back(line); });
    }

    static constexpr const char* kShippedMap = "[Q]\r\n1=60\r\n";
    testing::TempFolder prefix;
    testing::TempFolder homes;
    std::vector<std::string> told;
};

// The first start gives the user the shipped map in a folder for the user alone; a later start
// leaves the user's edited map as it is, as it does a damaged one.
TEST_F(UserFilesSetUp, CopiesTheShippedMapOnceAndNeverOverwritesTheUsersOwn) {
    const fs::path data = homes / "singer" / ".local" / "share" / "rollavox";
    const ProgramFiles first = SetUpFor(data);
    EXPECT_EQ(first.keyMapFolder, data);
    EXPECT_FALSE(first.keyMapReadOnly);
    EXPECT_EQ(Read(data / "KeyMap.ini"), kShippedMap);
    EXPECT_EQ(fs::status(data).permissions(), fs::perms::owner_all);
    EXPECT_EQ(fs::status(data.parent_path()).permissions(), fs::perms::owner_all);
    EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(data), {}),
              std::vector<fs::path>{data / "KeyMap.ini"});

    for (const char* own : {"[Q]\r\n1=72\r\n", "\xff\xfe[Q\r\n=\x01"}) {
        std::ofstream(data / "KeyMap.ini", std::ios::binary | std::ios::trunc) << own;
        const ProgramFiles later = SetUpFor(data);
        EXPECT_EQ(later.keyMapFolder, data);
        EXPECT_EQ(Read(data / "KeyMap.ini"), own);
    }
    // A map named in another case is the user's too.
    fs::rename(data / "KeyMap.ini", data / "keymap.INI");
    SetUpFor(data);
    EXPECT_FALSE(fs::exists(data / "KeyMap.ini"));
    EXPECT_TRUE(told.empty());
}

// Each user edits a map of their own.
TEST_F(UserFilesSetUp, TwoHomesKeepSeparateMaps) {
    const fs::path first = homes / "first" / "rollavox";
    const fs::path second = homes / "second" / "rollavox";
    SetUpFor(first);
    std::ofstream(first / "KeyMap.ini", std::ios::binary | std::ios::trunc) << "[Q]\r\n1=72\r\n";
    const ProgramFiles secondFiles = SetUpFor(second);
    EXPECT_EQ(secondFiles.keyMapFolder, second);
    EXPECT_EQ(Read(second / "KeyMap.ini"), kShippedMap);
    EXPECT_EQ(Read(first / "KeyMap.ini"), "[Q]\r\n1=72\r\n");
    EXPECT_EQ(Read(shared() / "KeyMap.ini"), kShippedMap);
}

// A data home that cannot be made: the program runs on the shipped map, which it never writes,
// and says why in one line.
TEST_F(UserFilesSetUp, AnUnusableDataHomeLeavesTheShippedMapReadOnly) {
    const fs::path notAFolder = homes / "file";
    std::ofstream(notAFolder) << "x";
    const ProgramFiles files = SetUpFor(notAFolder / "rollavox");
    EXPECT_EQ(files.keyMapFolder, shared());
    EXPECT_TRUE(files.keyMapReadOnly);
    EXPECT_EQ(files.shipped, shared());
    ASSERT_EQ(told.size(), 1U);
    EXPECT_NE(told[0].find(notAFolder.string() + " is not a folder"), std::string::npos) << told[0];
}

// A shipped map that is read-only, as installed files may be, still gives the user a map to edit.
TEST_F(UserFilesSetUp, TheUsersCopyOfAReadOnlyShippedMapCanBeEdited) {
    fs::permissions(shared() / "KeyMap.ini", fs::perms::owner_read | fs::perms::group_read);
    const fs::path data = homes / "rollavox";
    SetUpFor(data);
    EXPECT_TRUE((fs::status(data / "KeyMap.ini").permissions() & fs::perms::owner_write) !=
                fs::perms::none);
}

// Run from its build folder, nothing is made anywhere.
TEST_F(UserFilesSetUp, TheBuildFolderMakesNothing) {
    testing::TempFolder build;
    const fs::path data = homes / "rollavox";
    const ProgramFiles files =
        SetUpUserFiles(DecideProgramFiles(build.path(), data), [](const std::string&) {});
    EXPECT_EQ(files.keyMapFolder, build.path());
    EXPECT_FALSE(fs::exists(data));
}

}  // namespace
}  // namespace rollavox
