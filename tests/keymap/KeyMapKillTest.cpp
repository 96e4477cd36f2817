// The key map survives the program being killed at any moment of a whole-map write. A child
// rewrites the map over and over ("Restore Default", "Clear All Keys") and is killed with
// SIGKILL at a random moment after it starts writing, a hundred times. After each kill the map
// is byte for byte one of the whole maps those writes can make, never a part of one, and at
// most the one write that was cut off has left its temporary file beside it.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <deque>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "keymap/KeyCodes.h"
#include "keymap/KeyMapFile.h"
#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::ChildProcess;
using testing::TempFolder;

constexpr int kKills = 100;
// Spread over the length of several whole-map writes.
constexpr int kLongestDelayUs = 30'000;
const std::string kUserMap = "; my own map\r\n[Q]\r\n1=60\r\n2=64\r\n[Space]\r\n1=36\r\n";

// A default for every key, from one to eight notes, so that each write is a sizeable one.
std::string FullDefault() {
    std::string text = "; every key\r\n";
    for (const int code : AllKeyCodes()) {
        text += "[" + KeyCodeName(code) + "]\r\n";
        for (int entry = 1; entry <= code % kKeyEntries + 1; ++entry) {
            text += std::to_string(entry) + "=" + std::to_string(30 + (code + entry) % 60) + "\r\n";
        }
    }
    return text;
}

// Every map that whole writes can make from the user's: the user's own, and all that
// "Restore Default" and "Clear All Keys" make from any of them, in any order.
std::set<std::string> WholeMaps(const std::string& defaults) {
    TempFolder scratch;
    scratch.Write("default", defaults);
    std::set<std::string> maps{kUserMap};
    std::deque<std::string> unexplored{kUserMap};
    while (!unexplored.empty() && maps.size() < 64) {
        const std::string from = unexplored.front();
        unexplored.pop_front();
        for (const bool restore : {true, false}) {
            scratch.Write("KeyMap.ini", from);
            ProfileStore store;
            KeyMapFile keyMap(store, scratch.path());
            EXPECT_TRUE(restore ? keyMap.RestoreAllKeys() : keyMap.ClearAllKeys());
            const std::string made = scratch.Read("KeyMap.ini");
            if (maps.insert(made).second) {
                unexplored.push_back(made);
            }
        }
    }
    EXPECT_TRUE(unexplored.empty()) << "the writes should settle on a few maps";
    return maps;
}

// Files beside the map and the default: temporary files of cut-off writes.
int Leftovers(const fs::path& folder) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        count += name != "KeyMap.ini" && name != "default";
    }
    return count;
}

// Until the child has printed the line, or has ended without it.
bool WaitForLine(ChildProcess& child, const TempFolder& logs, const std::string& line) {
    while (logs.Read("child.log").find(line) == std::string::npos) {
        if (!child.Running()) {
            return false;
        }
        std::this_thread::sleep_for(200us);
    }
    return true;
}

TEST(KeyMapKill, AKillInTheMiddleOfAWriteLeavesAWholeMap) {
    TempFolder folder;
    TempFolder logs;
    const std::string defaults = FullDefault();
    folder.Write("default", defaults);
    folder.Write("KeyMap.ini", kUserMap);
    const std::set<std::string> wholeMaps = WholeMaps(defaults);

    std::mt19937 random(std::random_device{}());
    std::uniform_int_distribution<int> delayUs(0, kLongestDelayUs);
    int cutOffWrites = 0;
    for (int kill = 1; kill <= kKills; ++kill) {
        fs::remove(logs / "child.log");
        ChildProcess child({ROLLAVOX_KEYMAP_WRITER_CHILD, folder.path().string()},
                           logs / "child.log");
        ASSERT_TRUE(child.started());
        ASSERT_TRUE(WaitForLine(child, logs, "writing")) << logs.Read("child.log");
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        child.Kill();
        ASSERT_EQ(child.WaitForExit(0ms), 128 + SIGKILL)
            << "the writer ended by itself: " << logs.Read("child.log");

        const std::string map = folder.Read("KeyMap.ini");
        ASSERT_TRUE(wholeMaps.contains(map))
            << "kill " << kill << " left a map of " << map.size() << " bytes that no whole "
            << "write makes:\n"
            << map;
        const int leftovers = Leftovers(folder.path());
        ASSERT_LE(leftovers, 1) << "after kill " << kill;
        cutOffWrites += leftovers;
    }
    // How many kills fell inside a write, between its temporary file and its rename.
    RecordProperty("writes_cut_off", cutOffWrites);

    // The program's next write takes away what the last cut-off write left.
    ProfileStore store;
    KeyMapFile keyMap(store, folder.path());
    ASSERT_TRUE(keyMap.RestoreAllKeys());
    EXPECT_EQ(Leftovers(folder.path()), 0);
    EXPECT_TRUE(wholeMaps.contains(folder.Read("KeyMap.ini")));
}

}  // namespace
}  // namespace rollavox
