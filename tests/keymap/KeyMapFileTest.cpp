/*
 * Checks how the key map is read and changed: each test writes text into a fresh temporary folder,
 * calls the map, then compares the file's bytes or reads a note back. An entry is a line `n=note`
 * in its key's section, and reading gives -1 where there is no note. Changes edit the text in
 * place, so comments, junk, the order of lines and the file's own line ends are expected to
 * survive. A parameterised test repeats one write over damaged maps.
 */
#include <gtest/gtest.h>

#include "keymap/KeyCodes.h"
#include "keymap/KeyMapFile.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

using namespace std::string_literals;
using Lines = std::array<std::string, kKeyEntries>;

class KeyMapFileTest : public ::testing::Test {
  protected:
    testing::TempFolder folder;
    ProfileStore store;
    // Declared last because it is built from the two members above: the folder must exist before
    // its path is taken.
    KeyMapFile keyMap{store, folder.path()};
};

TEST_F(KeyMapFileTest, AMissingMapReadsAsNoneAndTheFirstWriteCreatesIt) {
    EXPECT_EQ(keyMap.FormatKeyEntries("Q"),
              (Lines{"1 = none", "2 = none", "3 = none", "4 = none", "5 = none", "6 = none",
                     "7 = none", "8 = none"}));
    keyMap.WriteKeyEntry("Q", 1, 60);
    EXPECT_EQ(folder.Read("KeyMap.ini"), "[Q]\r\n1=60\r\n");
    EXPECT_EQ(keyMap.FormatKeyEntries("Q")[0], "1 = 60");
}

TEST_F(KeyMapFileTest, ReadsWhatAHandEditHolds) {
    // Entry 3 is negative and 4 is too large, so both read as none, while `abc` has no digits and
    // reads as the note 0. Entry 9 lies past the last of the eight and is not shown.
    folder.Write("KeyMap.ini", "[Q]\n1=60\n2=\n3=-1\n4=70000\n5=abc\n8=67\n9=72\n");
    EXPECT_EQ(keyMap.FormatKeyEntries("Q"), (Lines{"1 = 60", "2 = none", "3 = none", "4 = none",
                                                   "5 = 0", "6 = none", "7 = none", "8 = 67"}));
}

TEST_F(KeyMapFileTest, ClearingKeepsTheEntryLines) {
    folder.Write("KeyMap.ini", "; my map\r\n[Q]\r\n1=60\r\n2=64\r\n");
    keyMap.ClearKeyEntry("Q", 2);
    EXPECT_EQ(folder.Read("KeyMap.ini"), "; my map\r\n[Q]\r\n1=60\r\n2=\r\n");
    // Clearing a whole key writes all eight lines, so 3 to 8 appear although the file never had
    // them.
    keyMap.ClearKey("Q");
    EXPECT_EQ(folder.Read("KeyMap.ini"),
              "; my map\r\n[Q]\r\n1=\r\n2=\r\n3=\r\n4=\r\n5=\r\n6=\r\n7=\r\n8=\r\n");
}

TEST_F(KeyMapFileTest, RestoreIsAnOverlay) {
    folder.Write("KeyMap.ini", "[Q]\n1=50\n4=51\n[W]\n1=52\n");
    folder.Write("default", "[Q]\n1=60\n2=64\n3=67\n[Plus]\n1=40\n");
    // Entry 1 is replaced where it stands, 4 stays because the default has none, and 2 and 3 go in
    // at the end of the section, before `[W]`.
    keyMap.RestoreKey("Q");
    keyMap.RestoreKey("W");  // no default section: unchanged
    EXPECT_EQ(folder.Read("KeyMap.ini"), "[Q]\n1=60\n4=51\n2=64\n3=67\n[W]\n1=52\n");
}

TEST_F(KeyMapFileTest, TheUnnamedKeysShareTheEmptyNamedSection) {
    // Codes 110 and 13 both have the empty name, so a note written for one is read for the other.
    keyMap.WriteKeyEntry(KeyCodeName(110), 1, 45);
    EXPECT_EQ(keyMap.ReadKeyEntry(KeyCodeName(13), 1), 45);
    EXPECT_EQ(folder.Read("KeyMap.ini"), "[]\r\n1=45\r\n");
}

TEST_F(KeyMapFileTest, ClearAllKeysOnAMissingFileWritesEveryNamedKeyAndTheUnnamedOne) {
    keyMap.ClearAllKeys();
    const std::string text = folder.Read("KeyMap.ini");
    int sections = 0;
    // Counts the headers that follow a line end. The first header opens the file and is missed,
    // hence the one added below: 86 named keys and the unnamed section make 87.
    for (std::size_t at = text.find("\r\n["); at != std::string::npos;
         at = text.find("\r\n[", at + 1)) {
        ++sections;
    }
    EXPECT_EQ(sections + 1, 87);
    EXPECT_TRUE(
        text.starts_with("[Space]\r\n1=\r\n2=\r\n3=\r\n4=\r\n5=\r\n6=\r\n7=\r\n8=\r\n[PageUp]"));
    EXPECT_NE(text.find("[]\r\n1=\r\n"), std::string::npos);
    EXPECT_EQ(keyMap.ReadKeyEntry("Space", 1), -1);
}

TEST_F(KeyMapFileTest, WholeMapOperationsEqualTheirSingleWrites) {
    folder.Write("default", "[Q]\n1=60\n2=64\n[]\n1=40\n[Space]\n8=88\n");
    folder.Write("KeyMap.ini", "junk\n[Q]\n3=67\n");
    keyMap.RestoreAllKeys();
    const std::string restored = folder.Read("KeyMap.ini");

    testing::TempFolder single;
    single.Write("default", folder.Read("default"));
    single.Write("KeyMap.ini", "junk\n[Q]\n3=67\n");
    KeyMapFile oneByOne(store, single.path());
    for (int code : AllKeyCodes()) {
        for (int entry = 1; entry <= kKeyEntries; ++entry) {
            const std::string name = KeyCodeName(code);
            ProfileStore reader;
            const auto note = reader.ReadInt(single / "default", name, std::to_string(entry), -1);
            // -1 stands for an entry the default lacks. It must not be written, as a restore
            // leaves such entries of the map alone, like the 3=67 here.
            if (note != -1) {
                oneByOne.WriteKeyEntry(name, entry, static_cast<int>(note));
            }
        }
    }
    EXPECT_EQ(restored, single.Read("KeyMap.ini"));
    EXPECT_EQ(restored, "junk\n[Q]\n3=67\n1=60\n2=64\n[Space]\n8=88\n[]\n1=40\n");
}

TEST_F(KeyMapFileTest, FilesAreFoundWithoutRegardToCase) {
    folder.Write("keymap.INI", "[Q]\n1=61\n");
    folder.Write("DEFAULT", "[Q]\n2=62\n");
    keyMap.RestoreKey("Q");
    EXPECT_EQ(folder.Read("keymap.INI"), "[Q]\n1=61\n2=62\n");
}

// One damaged map: the text before, a single write of `note` as entry `entry` of `key`, and the
// whole text expected after.
struct DamageCase {
    const char* name;
    std::string before;
    const char* key;
    int entry;
    int note;
    std::string after;
};

// A write into a damaged map changes its one line and keeps every other byte, junk included.
const DamageCase kDamaged[] = {
    {"JunkALongLineAndAHugeNumber",
     "\x01\x02garbage\xFF\n[Q]\n1=60\nno equals here\n" + std::string(5000, 'z') +
         "\n[W]\n1=99999999999999999999\n",
     "Q", 2, 64,
     "\x01\x02garbage\xFF\n[Q]\n1=60\n2=64\nno equals here\n" + std::string(5000, 'z') +
         "\n[W]\n1=99999999999999999999\n"},
    {"NulBytes", "\0\x01junk\xFE\n[Q]\n1=60\n\0\0\n"s, "Q", 2, 64,
     "\0\x01junk\xFE\n[Q]\n1=60\n2=64\n\0\0\n"s},
    {"TruncatedInAnEntry", "[Q]\r\n1=60\r\n2=6", "Q", 3, 67, "[Q]\r\n1=60\r\n2=6\r\n3=67\r\n"},
    {"TruncatedInAHeader", "[Q]\r\n1=60\r\n[W", "W", 1, 62, "[Q]\r\n1=60\r\n[W\r\n1=62\r\n"},
    {"ATwoMegabyteLine", "[Q]\n1=60\n" + std::string(2 << 20, 'x') + "\n[W]\n1=62\n", "Q", 2, 64,
     "[Q]\n1=60\n2=64\n" + std::string(2 << 20, 'x') + "\n[W]\n1=62\n"},
    {"AMegabyteNumber", "[Q]\n1=" + std::string(1 << 20, '9') + "\n2=64\n", "Q", 1, 60,
     "[Q]\n1=60\n2=64\n"},
    // The first of two sections of one name is the key's; the second is left alone.
    {"DuplicateSections", "[Q]\n1=60\n[q]\n1=61\n2=62\n", "Q", 2, 64,
     "[Q]\n1=60\n2=64\n[q]\n1=61\n2=62\n"},
};

class DamagedMap : public KeyMapFileTest, public ::testing::WithParamInterface<DamageCase> {};

// When the file ends in the middle of a line, that line is first given its line end: `2=6` stays
// entry 2 and `3=67` follows it. A header cut to `[W` still counts as section W, and its bracket
// is not added.
TEST_P(DamagedMap, KeepsTheLinesWeDoNotTouch) {
    const DamageCase& c = GetParam();
    folder.Write("KeyMap.ini", c.before);
    ASSERT_TRUE(keyMap.WriteKeyEntry(c.key, c.entry, c.note));
    EXPECT_EQ(folder.Read("KeyMap.ini"), c.after);
    EXPECT_EQ(keyMap.ReadKeyEntry(c.key, c.entry), c.note);
}

INSTANTIATE_TEST_SUITE_P(Maps, DamagedMap, ::testing::ValuesIn(kDamaged),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeyMapFileTest, AHugeNumberReadsAsNone) {
    folder.Write("KeyMap.ini", "[Q]\n1=99999999999999999999\n2=" + std::string(1 << 20, '9'));
    EXPECT_EQ(keyMap.ReadKeyEntry("Q", 1), -1);
    EXPECT_EQ(keyMap.ReadKeyEntry("Q", 2), -1);
}

TEST_F(KeyMapFileTest, ClearAllKeysOnDuplicateSectionsEmptiesTheKeysAndKeepsTheRest) {
    folder.Write("KeyMap.ini", "junk\n[Q]\n1=60\n[q]\n1=61\n");
    ASSERT_TRUE(keyMap.ClearAllKeys());
    const std::string after = folder.Read("KeyMap.ini");
    // Only the first of the two sections is emptied. It is also the one that reads use, so the 61
    // left under `[q]` is not seen. Sections for other keys follow, so just the beginning is
    // compared.
    EXPECT_TRUE(after.starts_with("junk\n[Q]\n1=\n2=\n3=\n4=\n5=\n6=\n7=\n8=\n[q]\n1=61\n"));
    EXPECT_EQ(keyMap.ReadKeyEntry("Q", 1), -1);
}

}  // namespace
}  // namespace rollavox
