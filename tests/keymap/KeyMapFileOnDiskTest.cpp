// The key map where the file system gets in the way: places that may not be written, links,
// and a default map that is missing or damaged. Whatever happens, the user's map is kept.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <map>
#include <string>
#include <thread>

#include "keymap/KeyMapFile.h"
#include "profile/AtomicFile.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;
using testing::TempFolder;

const std::string kMine = "; mine\r\n[Q]\r\n1=60\r\n2=64\r\n[W]\r\n1=62\r\n";
// Someone else on the machine; the tests run as root, who may give files away.
constexpr uid_t kOtherUser = 12345;
constexpr fs::perms kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec;

// Everything under a folder as it stands: each entry's kind, mode, link target and bytes (only
// the size and time of a file too large to compare).
std::map<std::string, std::string> Snapshot(const fs::path& folder) {
    std::map<std::string, std::string> entries;
    entries["."] = std::to_string(static_cast<int>(fs::status(folder).permissions()));
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        const fs::file_status status = entry.symlink_status();
        std::string text = std::to_string(static_cast<int>(status.type())) + " " +
                           std::to_string(static_cast<int>(status.permissions())) + " ";
        if (fs::is_symlink(status)) {
            text += fs::read_symlink(entry.path()).string();
        } else if (fs::is_regular_file(status) && entry.file_size() <= (1u << 20)) {
            text += ReadWholeFile(entry.path()).value_or("?");
        } else if (fs::is_regular_file(status)) {
            text += std::to_string(entry.file_size()) + " " +
                    std::to_string(entry.last_write_time().time_since_epoch().count());
        }
        entries[entry.path().lexically_relative(folder).string()] = text;
    }
    return entries;
}

void MakeFifo(const fs::path& path) {
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
}

// A sparse file one byte over what the profile reader takes in.
void MakeTooLarge(const TempFolder& folder, std::string_view name) {
    fs::resize_file(folder.Write(name, "[Q]\r\n1=60\r\n"), kMaxProfileFileBytes + 1);
}

class KeyMapOnDisk : public ::testing::Test {
  protected:
    fs::path Map() const { return folder / "KeyMap.ini"; }

    TempFolder folder;
    TempFolder elsewhere;
    ProfileStore store;
    KeyMapFile keyMap{store, folder.path()};
};

struct Situation {
    const char* name;
    std::function<void(const TempFolder& folder, const TempFolder& elsewhere)> make;
};

const Situation kRefusingSituations[] = {
    {"ReadOnlyMap",
     [](const TempFolder& folder, const TempFolder&) {
         fs::permissions(folder.Write("KeyMap.ini", kMine), fs::perms::owner_read);
     }},
    {"ReadOnlyFolder",
     [](const TempFolder& folder, const TempFolder&) {
         folder.Write("KeyMap.ini", kMine);
         fs::permissions(folder.path(), kReadOnlyFolder);
     }},
    {"ReadOnlyFolderWithoutAMap",
     [](const TempFolder& folder, const TempFolder&) {
         fs::permissions(folder.path(), kReadOnlyFolder);
     }},
    {"AFolderUnderTheName",
     [](const TempFolder& folder, const TempFolder&) {
         fs::create_directory(folder / "KeyMap.ini");
         folder.Write("KeyMap.ini/inside", kMine);
     }},
    {"ALinkToAReadOnlyFile",
     [](const TempFolder& folder, const TempFolder& elsewhere) {
         fs::permissions(elsewhere.Write("real.ini", kMine), fs::perms::owner_read);
         fs::create_symlink(elsewhere / "real.ini", folder / "KeyMap.ini");
     }},
    {"ALinkIntoAReadOnlyFolder",
     [](const TempFolder& folder, const TempFolder& elsewhere) {
         elsewhere.Write("real.ini", kMine);
         fs::permissions(elsewhere.path(), kReadOnlyFolder);
         fs::create_symlink(elsewhere / "real.ini", folder / "KeyMap.ini");
     }},
    {"ALinkToAFileInAnotherFolder",
     [](const TempFolder& folder, const TempFolder& elsewhere) {
         fs::create_symlink(elsewhere.Write("real.ini", kMine), folder / "KeyMap.ini");
     }},
    {"ALinkToAnotherUsersFileBesideIt",
     [](const TempFolder& folder, const TempFolder&) {
         const fs::path real = folder.Write("real.ini", kMine);
         if (::chown(real.c_str(), kOtherUser, kOtherUser) != 0) {
             GTEST_SKIP() << "only root can give a file to another user";
         }
         fs::create_symlink("real.ini", folder / "KeyMap.ini");
     }},
    {"ALinkLoop",
     [](const TempFolder& folder, const TempFolder&) {
         fs::create_symlink("KeyMap.ini", folder / "KeyMap.ini");
     }},
    {"AFifo", [](const TempFolder& folder, const TempFolder&) { MakeFifo(folder / "KeyMap.ini"); }},
    {"TooLargeToKeep",
     [](const TempFolder& folder, const TempFolder&) { MakeTooLarge(folder, "KeyMap.ini"); }},
};

struct Change {
    const char* name;
    std::function<bool(KeyMapFile&)> apply;
};

const Change kChanges[] = {
    {"WriteKeyEntry", [](KeyMapFile& map) { return map.WriteKeyEntry("Q", 2, 67); }},
    {"ClearKeyEntry", [](KeyMapFile& map) { return map.ClearKeyEntry("Q", 1); }},
    {"ClearKey", [](KeyMapFile& map) { return map.ClearKey("Q"); }},
    {"RestoreKey", [](KeyMapFile& map) { return map.RestoreKey("Q"); }},
    {"ClearAllKeys", [](KeyMapFile& map) { return map.ClearAllKeys(); }},
    {"RestoreAllKeys", [](KeyMapFile& map) { return map.RestoreAllKeys(); }},
};

class RefusedChange : public KeyMapOnDisk,
                      public ::testing::WithParamInterface<std::tuple<Situation, Change>> {};

// The change answers false and not a byte moves, here or where a link leads; reads still work.
TEST_P(RefusedChange, LeavesEverythingAsItWas) {
    const auto& [situation, change] = GetParam();
    folder.Write("default", "[Q]\r\n1=50\r\n2=52\r\n");
    situation.make(folder, elsewhere);
    if (IsSkipped()) {
        return;
    }
    const int noteBefore = keyMap.ReadKeyEntry("Q", 1);
    const auto here = Snapshot(folder.path());
    const auto there = Snapshot(elsewhere.path());

    EXPECT_FALSE(change.apply(keyMap));
    EXPECT_EQ(Snapshot(folder.path()), here);
    EXPECT_EQ(Snapshot(elsewhere.path()), there);
    EXPECT_EQ(keyMap.ReadKeyEntry("Q", 1), noteBefore);
}

INSTANTIATE_TEST_SUITE_P(Places, RefusedChange,
                         ::testing::Combine(::testing::ValuesIn(kRefusingSituations),
                                            ::testing::ValuesIn(kChanges)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

// The user's map in one folder, the shipped default in another: Restore reads the default
// there and writes only the user's map. Given read-only, every change is refused and neither
// folder changes; reads still work.
TEST_F(KeyMapOnDisk, TheDefaultMayLieInAFolderOfItsOwn) {
    elsewhere.Write("default", "[Q]\r\n1=50\r\n2=52\r\n");
    folder.Write("KeyMap.ini", kMine);
    const KeyMapPlace place{.folder = folder.path(), .defaultFolder = elsewhere.path()};
    const auto there = Snapshot(elsewhere.path());
    KeyMapFile separate(store, place);
    ASSERT_TRUE(separate.RestoreKey("Q"));
    EXPECT_EQ(separate.ReadKeyEntry("Q", 2), 52);
    EXPECT_EQ(Snapshot(elsewhere.path()), there);

    KeyMapFile readOnly(store, KeyMapPlace{place.folder, place.defaultFolder, true});
    const auto here = Snapshot(folder.path());
    for (const Change& change : kChanges) {
        EXPECT_FALSE(change.apply(readOnly)) << change.name;
    }
    EXPECT_EQ(Snapshot(folder.path()), here);
    EXPECT_EQ(Snapshot(elsewhere.path()), there);
    EXPECT_EQ(readOnly.ReadKeyEntry("Q", 2), 52);
}

// Where the map lies is remembered between presses; whatever happens to the folder between
// two presses, the next one reads the map that is there then, in any spelling, the exact one
// first. Each change comes once the folder has been still long enough to be trusted.
TEST_F(KeyMapOnDisk, APressReadsTheMapThatIsThereThenWhateverItsSpelling) {
    const auto settle = [] { std::this_thread::sleep_for(std::chrono::milliseconds(120)); };
    const auto mapOf = [](int note) { return "[Q]\r\n1=" + std::to_string(note) + "\r\n"; };
    const struct {
        const char* change;
        std::function<void()> apply;
        int note;
    } steps[] = {
        {"none yet", [] {}, -1},
        {"made in another spelling", [&] { folder.Write("keymap.INI", mapOf(60)); }, 60},
        {"renamed", [&] { fs::rename(folder / "keymap.INI", folder / "KEYMAP.ini"); }, 60},
        {"the exact name added beside it", [&] { folder.Write("KeyMap.ini", mapOf(61)); }, 61},
        {"the exact name removed", [&] { fs::remove(folder / "KeyMap.ini"); }, 60},
        {"replaced by another spelling",
         [&] {
             fs::remove(folder / "KEYMAP.ini");
             folder.Write("Keymap.Ini", mapOf(62));
         },
         62},
        {"removed", [&] { fs::remove(folder / "Keymap.Ini"); }, -1},
    };
    for (int n = 0; n < 200; ++n) {
        folder.Write("song" + std::to_string(n) + ".rvx", "");
    }
    for (const auto& step : steps) {
        settle();
        step.apply();
        EXPECT_EQ(keyMap.ReadKeyEntry("Q", 1), step.note) << step.change;
        settle();
        EXPECT_EQ(keyMap.ReadKeyEntry("Q", 1), step.note) << step.change << ", settled";
    }
}

struct LinkCase {
    const char* name;
    const char* target;  // in the map's folder unless absolute
    bool keptAsLink;
};

// A link to the user's own file beside it is written through; a link that leads nowhere
// becomes the map itself, so nothing is ever made where it points.
const LinkCase kLinks[] = {
    {"ToAFileBesideIt", "real.ini", true},
    {"ToAMissingFile", "missing.ini", false},
    {"IntoAMissingFolder", "/nonexistent-rollavox-folder/KeyMap.ini", false},
};

class LinkedMap : public KeyMapOnDisk, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkedMap, TakesTheChange) {
    const LinkCase& c = GetParam();
    folder.Write("real.ini", "[Q]\r\n1=60\r\n");
    fs::create_symlink(c.target, Map());

    ASSERT_TRUE(keyMap.WriteKeyEntry("Q", 2, 64));
    EXPECT_EQ(fs::is_symlink(Map()), c.keptAsLink);
    EXPECT_EQ(keyMap.ReadKeyEntry("Q", 2), 64);
    if (c.keptAsLink) {
        EXPECT_EQ(folder.Read("real.ini"), "[Q]\r\n1=60\r\n2=64\r\n");
    } else {
        EXPECT_EQ(folder.Read("KeyMap.ini"), "[Q]\r\n2=64\r\n");
        EXPECT_EQ(folder.Read("real.ini"), "[Q]\r\n1=60\r\n");
        EXPECT_FALSE(fs::exists(folder / "missing.ini"));
    }
}

INSTANTIATE_TEST_SUITE_P(Links, LinkedMap, ::testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.name); });

struct DefaultCase {
    const char* name;
    std::function<void(const TempFolder& folder)> make;
    std::string mapAfter;
};

// Restore lays over the map only what the default holds and can be read; a default that is
// missing or unreadable leaves the map as it is rather than emptying it.
const DefaultCase kDefaults[] = {
    {"Missing", [](const TempFolder&) {}, kMine},
    {"Empty", [](const TempFolder& folder) { folder.Write("default", ""); }, kMine},
    {"AFolder", [](const TempFolder& folder) { fs::create_directory(folder / "default"); }, kMine},
    {"AFifo", [](const TempFolder& folder) { MakeFifo(folder / "default"); }, kMine},
    {"TooLarge", [](const TempFolder& folder) { MakeTooLarge(folder, "default"); }, kMine},
    {"BinaryJunk",
     [](const TempFolder& folder) { folder.Write("default", "\0\xFF\x01garbage\n\x7F=\0"s); },
     kMine},
    {"ValuesOutOfRange",
     [](const TempFolder& folder) {
         folder.Write("default", "[Q]\n1=99999\n2=-1\n3=\n[W]\n1=-40000\n");
     },
     kMine},
    {"TruncatedInAnEntry",
     [](const TempFolder& folder) { folder.Write("default", "[Q]\r\n1=50\r\n2=5"); },
     "; mine\r\n[Q]\r\n1=50\r\n2=5\r\n[W]\r\n1=62\r\n"},
    {"TruncatedInAHeader",
     [](const TempFolder& folder) { folder.Write("default", "[Q]\r\n1=50\r\n[W"); },
     "; mine\r\n[Q]\r\n1=50\r\n2=64\r\n[W]\r\n1=62\r\n"},
};

class DamagedDefault : public KeyMapOnDisk, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(DamagedDefault, RestoresWhatCanBeReadAndKeepsTheRest) {
    folder.Write("KeyMap.ini", kMine);
    GetParam().make(folder);
    EXPECT_TRUE(keyMap.RestoreAllKeys());
    EXPECT_EQ(folder.Read("KeyMap.ini"), GetParam().mapAfter);
}

INSTANTIATE_TEST_SUITE_P(Defaults, DamagedDefault, ::testing::ValuesIn(kDefaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rollavox
