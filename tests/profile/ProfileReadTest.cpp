/*
 * Checks how single values are read out of profile text files. The table-driven cases write a file
 * into a fresh folder, ask a new ProfileStore for one section and key, and compare the text or
 * number with the row. Other tests keep one store across several reads, to see what it remembers
 * of a file that changes, vanishes or is one of many large ones. One calls ReadWholeFile alone
 * while a child process keeps replacing the file.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <string>

#include "profile/AtomicFile.h"
#include "profile/ProfileStore.h"
#include "profile/TextEncoding.h"
#include "support/TempFolder.h"
#include "support/UnicodeFiles.h"

namespace rollavox {
namespace {

using testing::Utf16File;

// One lookup as text. The test's fallback is DEFAULT, so a row can tell a missing entry from one
// that is there but empty.
struct TextCase {
    const char* name;
    const char* file;
    const char* section;
    const char* key;
    // One more than the longest text returned: 5 turns abcdefghij into abcd.
    std::size_t capacity;
    const char* expected;
};

class ProfileTextRead : public ::testing::TestWithParam<TextCase> {};

TEST_P(ProfileTextRead, GivesTheValueTheClassicRulesGive) {
    const TextCase& c = GetParam();
    testing::TempFolder folder;
    const auto file = folder.Write("roll.ini", c.file);
    ProfileStore store;
    EXPECT_EQ(store.ReadString(file, c.section, c.key, "DEFAULT", c.capacity), c.expected);
}

// Only the first section of a name is looked in, so B=3 under the second [0] is not found;
// likewise the first of two equal keys counts. A matching pair of quotes is taken off but blanks
// inside it stay, so "quoted " keeps its last space.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileTextRead,
    ::testing::Values(
        TextCase{"plain", "[0]\r\nTitle=Home\r\n", "0", "Title", 36, "Home"},
        TextCase{"names_ignore_case", "[Words]\nLINE=x\n", "words", "line", 36, "x"},
        TextCase{"spaces_around_names_and_value", "[ 0 ]\n  Title  =  Two Words  \n", "0", "Title",
                 36, "Two Words"},
        TextCase{"first_section_wins", "[0]\nA=1\n[0]\nA=2\nB=3\n", "0", "B", 36, "DEFAULT"},
        TextCase{"first_key_wins", "[0]\nA=1\na=2\n", "0", "A", 36, "1"},
        TextCase{"absent_key", "[0]\nA=1\n", "0", "B", 36, "DEFAULT"},
        TextCase{"absent_section", "[0]\nA=1\n", "1", "A", 36, "DEFAULT"},
        TextCase{"empty_value_is_empty_not_default", "[0]\nTitle=\n", "0", "Title", 36, ""},
        TextCase{"double_quotes_removed", "[0]\nA=\"quoted \"\n", "0", "A", 36, "quoted "},
        TextCase{"single_quotes_removed", "[0]\nA='x'\n", "0", "A", 36, "x"},
        TextCase{"unmatched_quotes_kept", "[0]\nA=\"x'\n", "0", "A", 36, "\"x'"},
        TextCase{"cut_to_capacity_minus_one", "[0]\nA=abcdefghij\n", "0", "A", 5, "abcd"},
        TextCase{"equals_inside_value", "[0]\nA=b=c\n", "0", "A", 36, "b=c"},
        TextCase{"line_without_equals_is_not_an_entry", "[0]\nA\nA=2\n", "0", "A", 36, "2"},
        TextCase{"comment_line_skipped", "[0]\n;A=1\nA=2\n", "0", "A", 36, "2"},
        TextCase{"entries_before_any_section_belong_to_none", "A=1\n[0]\n", "0", "A", 36,
                 "DEFAULT"},
        TextCase{"empty_named_section", "[]\n1=40\n[Q]\n1=60\n", "", "1", 36, "40"},
        TextCase{"last_line_without_line_end", "[0]\nA=end", "0", "A", 36, "end"},
        TextCase{"section_without_closing_bracket", "[0\nA=1\n", "0", "A", 36, "1"}),
    [](const auto& info) { return std::string(info.param.name); });

// One lookup as a number, with -1 as the fallback. An empty value counts as missing and gives -1,
// while text with no leading digits, such as abc or a lone minus sign, gives 0.
struct IntCase {
    const char* name;
    const char* value;  // nullptr: the key is absent
    std::int64_t expected;
};

class ProfileIntRead : public ::testing::TestWithParam<IntCase> {};

TEST_P(ProfileIntRead, TakesSignAndLeadingDigits) {
    const IntCase& c = GetParam();
    testing::TempFolder folder;
    std::string text = "[5]\n";
    // A null pointer cannot be added to a string, so the absent case writes the section header
    // alone.
    if (c.value != nullptr) {
        text += std::string("1=") + c.value + "\n";
    }
    const auto file = folder.Write("roll.rvx", text);
    ProfileStore store;
    EXPECT_EQ(store.ReadInt(file, "5", "1", -1), c.expected);
}

// Reading stops at the first character that is no digit: 64abc gives 64 and 12.9 gives 12. The
// long row of nines is beyond 64 bits and gives the largest int64 instead of wrapping round.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileIntRead,
    ::testing::Values(IntCase{"absent", nullptr, -1}, IntCase{"empty", "", -1},
                      IntCase{"plain", "260", 260}, IntCase{"negative", "-7", -7},
                      IntCase{"plus_sign", "+12", 12}, IntCase{"trailing_text", "64abc", 64},
                      IntCase{"not_a_number", "abc", 0}, IntCase{"sign_alone", "-", 0},
                      IntCase{"fraction_cut", "12.9", 12}, IntCase{"quoted", "\"42\"", 42},
                      IntCase{"huge_saturates", "99999999999999999999999",
                              std::numeric_limits<std::int64_t>::max()}),
    [](const auto& info) { return std::string(info.param.name); });

// One entry read both ways. Text that does not start with a number gives 0, and only a missing
// entry gives -1.
struct CellCase {
    const char* name;
    // A std::string, since the UTF-16 rows hold zero bytes, at which a plain C string would end.
    std::string file;
    const char* section;
    const char* key;
    const char* fallback;
    // Counted in characters, not in bytes or UTF-16 units, and again one more than fits. Capacity
    // 5 gives the four characters of Café, which are five bytes in UTF-8.
    std::size_t capacity;
    std::string text;     // ReadString
    std::int64_t number;  // ReadInt, -1 when absent
};

class ProfileCellRead : public ::testing::TestWithParam<CellCase> {};

// Where lines end, what counts as a blank, what the fallback gives and how a file's encoding
// is read, each as text and as a number.
TEST_P(ProfileCellRead, GivesTheTextAndNumberTheFileHolds) {
    const CellCase& c = GetParam();
    testing::TempFolder folder;
    const auto file = folder.Write("roll.rvx", c.file);
    ProfileStore store;
    EXPECT_EQ(store.ReadString(file, c.section, c.key, c.fallback, c.capacity), c.text);
    EXPECT_EQ(store.ReadInt(file, c.section, c.key, -1), c.number);
}

// Each line here ends in a lone CR; if only LF ended lines, the whole roll would be a single line.
const std::string kCrOnlyRoll = "[0]\rTitle=Home\rLength=12\r";
const std::string kStrayCrRoll = "[0]\r\nTitle=Home\rLength=12\r\n";
const std::string kUtf8Roll = "\xEF\xBB\xBF[0]\r\nTitle=Caf\xC3\xA9 \xE2\x99\xAA\r\nLength=12\r\n";
const std::u16string kUnicodeRoll = u"[0]\r\nTitle=\u00DCn\u00EFcode \U0001D11E\r\nLength=12\r\n";

// The Unicode title has nine characters, the last of them a surrogate pair. Capacity 10 gives all
// nine; 9 leaves room for eight, so the pair is dropped whole and the space before it stays. A
// fallback loses its trailing spaces but keeps leading ones and trailing tabs. In the row without
// a mark, bytes are read as Windows-1252, so 0xE9 becomes é.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileCellRead,
    ::testing::Values(
        CellCase{"cr_alone_ends_a_line", kCrOnlyRoll, "0", "Title", "Untitled", 36, "Home", 0},
        CellCase{"cr_alone_ends_the_line_before_a_number", kCrOnlyRoll, "0", "Length", "", 36, "12",
                 12},
        CellCase{"cr_only_key_map", "[Q]\r1=60\r", "Q", "1", "", 36, "60", 60},
        CellCase{"stray_cr_in_a_crlf_file_ends_a_value", kStrayCrRoll, "0", "Title", "Untitled", 36,
                 "Home", 0},
        CellCase{"stray_cr_in_a_crlf_file_starts_an_entry", kStrayCrRoll, "0", "Length", "", 36,
                 "12", 12},
        CellCase{"cr_before_crlf_is_an_empty_line", "[0]\r\r\nA=1\r\n", "0", "A", "", 36, "1", 1},
        CellCase{"fallback_loses_its_trailing_spaces", "[0]\n", "0", "Missing", "   default   ", 36,
                 "   default", -1},
        CellCase{"fallback_of_only_spaces_is_empty", "[0]\n", "0", "Missing", "   ", 36, "", -1},
        CellCase{"fallback_keeps_trailing_tabs", "", "0", "Missing", "default\t", 36, "default\t",
                 -1},
        CellCase{"vertical_tabs_around_a_value", "[S]\nTestKey=\vTestValue\v\n", "S", "TestKey", "",
                 36, "TestValue", 0},
        CellCase{"vertical_tab_before_a_number", "[0]\nLength=\v12\n", "0", "Length", "", 36, "12",
                 12},
        CellCase{"vertical_tabs_around_names", "[\vS\v]\n\vK\v=7\n", "S", "K", "", 36, "7", 7},
        CellCase{"windows_1252_without_a_mark", "[0]\nTitle=Caf\xE9 \x93\x94\n", "0", "Title", "",
                 36, "Caf\u00E9 \u201C\u201D", 0},
        CellCase{"utf8_mark_skipped", kUtf8Roll, "0", "Title", "", 36, "Caf\u00E9 \u266A", 0},
        CellCase{"utf8_number", kUtf8Roll, "0", "Length", "", 36, "12", 12},
        CellCase{"utf8_cut_by_characters", kUtf8Roll, "0", "Title", "", 5, "Caf\u00E9", 0},
        CellCase{"utf16_little_endian", Utf16File(kUnicodeRoll, false), "0", "Title", "", 36,
                 "\u00DCn\u00EFcode \U0001D11E", 0},
        CellCase{"utf16_big_endian", Utf16File(kUnicodeRoll, true), "0", "Length", "", 36, "12",
                 12},
        CellCase{"utf16_pair_is_one_character", Utf16File(kUnicodeRoll, false), "0", "Title", "",
                 10, "\u00DCn\u00EFcode \U0001D11E", 0},
        CellCase{"utf16_cut_before_a_pair", Utf16File(kUnicodeRoll, true), "0", "Title", "", 9,
                 "\u00DCn\u00EFcode ", 0},
        CellCase{"utf16_lone_surrogate_reads_as_replacement",
                 Utf16File(u"[0]\nA=x" + std::u16string(1, char16_t{0xD800}) + u"y\n", false), "0",
                 "A", "", 36, "x\uFFFDy", 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileRead, AbsentFileGivesTheDefaults) {
    testing::TempFolder folder;
    ProfileStore store;
    EXPECT_EQ(store.ReadString(folder / "missing.rvx", "0", "Title", "Untitled", 36), "Untitled");
    EXPECT_EQ(store.ReadInt(folder / "missing.rvx", "0", "Length", -1), -1);
    EXPECT_EQ(store.ReadInt(folder.path(), "0", "Length", -1), -1);  // a folder, not a file
}

TEST(ProfileRead, SeesEveryChangeOfTheFile) {
    testing::TempFolder folder;
    ProfileStore store;
    const auto file = folder.Write("roll.rvx", "[1]\n1=60\n");
    EXPECT_EQ(store.ReadInt(file, "1", "1", -1), 60);
    folder.Write("roll.rvx", "[1]\n1=62\n");  // same size, rewritten in place
    // Both writes may fall within one tick of the file system's clock and leave equal times. The
    // size is equal too, so the time is moved on by a second to make the change show.
    std::filesystem::last_write_time(
        file, std::filesystem::last_write_time(file) + std::chrono::seconds(1));
    EXPECT_EQ(store.ReadInt(file, "1", "1", -1), 62);
    std::filesystem::remove(file);
    EXPECT_EQ(store.ReadInt(file, "1", "1", -1), -1);
}

// However many large files are read in turn, their parsed copies together stay within the
// store's budget rather than each staying in memory.
TEST(ProfileRead, ParsedCopiesStayWithinTheirBudget) {
    testing::TempFolder folder;
    std::string text = "[Words]\n";
    for (int i = 0; i < 200'000; ++i) {
        text += std::to_string(i) + "=x\n";
    }
    constexpr int kFiles = 10;
    ProfileStore one;
    // Read only to load one parsed copy, whose size the next line needs; if ten such copies fitted
    // the budget, the loop below would prove nothing.
    one.ReadInt(folder.Write("one.rvx", text), "Words", "7", -1);
    ASSERT_GT(kFiles * one.CachedBytes(), ProfileStore::kMaxCachedBytes);
    ProfileStore store;
    for (int n = 0; n < kFiles; ++n) {
        const auto file = folder.Write("roll" + std::to_string(n) + ".rvx", text);
        EXPECT_EQ(store.ReadString(file, "Words", "7", "", 64), "x");
        EXPECT_LE(store.CachedBytes(), ProfileStore::kMaxCachedBytes) << "after file " << n;
    }
}

// Another program saves the file, a new file renamed over the old, again and again while it
// is read: each read gives one whole version, never the start of the new one cut to the size
// of the old.
TEST(ProfileRead, AFileReplacedWhileItIsReadIsReadWhole) {
    constexpr int kReads = 20'000;
    testing::TempFolder folder;
    const std::string shortVersion = "[W]\n1=62\n";
    const std::string longVersion = "[Q]\n1=60\n2=64\n3=67\n;" + std::string(4000, '-') + "\n";
    const auto file = folder.Write("KeyMap.ini", shortVersion);
    // The child ends by _exit, which skips the exit handlers and destructors it copied from the
    // parent, or by the kill below once the reads are done.
    const pid_t saver = ::fork();
    ASSERT_GE(saver, 0);
    if (saver == 0) {
        // Ten renames for each read, 200,000 in all, so that replacing goes on while the parent
        // reads.
        for (int i = 0; i < 10 * kReads; ++i) {
            std::filesystem::rename(folder.Write("new", i % 2 == 0 ? longVersion : shortVersion),
                                    file);
        }
        ::_exit(0);
    }
    int torn = 0;
    for (int i = 0; i < kReads; ++i) {
        const auto bytes = ReadWholeFile(file);
        // A failed read counts as torn too, since a rename leaves no moment without a file.
        // Testing bytes first also keeps an empty result from being dereferenced.
        torn += !bytes || (*bytes != shortVersion && *bytes != longVersion);
    }
    ::kill(saver, SIGKILL);
    ::waitpid(saver, nullptr, 0);
    EXPECT_EQ(torn, 0);
}

TEST(ProfileRead, HostileFilesGiveSensibleResults) {
    testing::TempFolder folder;
    ProfileStore store;

    std::string binary;
    // 37 is odd, so i * 37 runs through all 256 byte values every 256 turns; zeros, lone CRs,
    // brackets and equals signs are among them. The line break added after the junk puts [0] on a
    // line of its own.
    for (int i = 0; i < 4096; ++i) {
        binary.push_back(static_cast<char>((i * 37) & 0xFF));
    }
    const auto junk = folder.Write("junk.rvx", binary + "\n[0]\nLength=3\n");
    EXPECT_EQ(store.ReadInt(junk, "0", "Length", -1), 3);

    const std::string longValue(100'000, 'x');
    const auto wide = folder.Write("wide.rvx", "[Words]\n0=" + longValue + "\n1=next\n");
    // The value is cut to 63 characters, and the rest of the long line is skipped, not taken for
    // the next entry.
    EXPECT_EQ(store.ReadString(wide, "Words", "0", "", 64), std::string(63, 'x'));
    EXPECT_EQ(store.ReadString(wide, "Words", "1", "", 64), "next");
}

// Bytes 0x80 to 0x9F are where Windows-1252 departs from Latin-1: 0x80 is the euro sign, and 0x93
// and 0x94 are curly quotes.
TEST(TextEncoding, DecodesWindows1252) {
    EXPECT_EQ(Windows1252ToUtf8("Caf\xE9 \x93hi\x94 \x80"), "Caf\u00E9 \u201Chi\u201D \u20AC");
    EXPECT_EQ(Windows1252ToUtf8("plain"), "plain");
}

}  // namespace
}  // namespace rollavox
