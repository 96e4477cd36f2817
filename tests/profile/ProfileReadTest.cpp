#include <gtest/gtest.h>

#include <string>

#include "profile/ProfileStore.h"
#include "profile/TextEncoding.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

struct TextCase {
    const char* name;
    const char* file;
    const char* section;
    const char* key;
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
    if (c.value != nullptr) {
        text += std::string("1=") + c.value + "\n";
    }
    const auto file = folder.Write("roll.rvx", text);
    ProfileStore store;
    EXPECT_EQ(store.ReadInt(file, "5", "1", -1), c.expected);
}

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
    std::filesystem::last_write_time(
        file, std::filesystem::last_write_time(file) + std::chrono::seconds(1));
    EXPECT_EQ(store.ReadInt(file, "1", "1", -1), 62);
    std::filesystem::remove(file);
    EXPECT_EQ(store.ReadInt(file, "1", "1", -1), -1);
}

TEST(ProfileRead, HostileFilesGiveSensibleResults) {
    testing::TempFolder folder;
    ProfileStore store;

    std::string binary;
    for (int i = 0; i < 4096; ++i) {
        binary.push_back(static_cast<char>((i * 37) & 0xFF));
    }
    const auto junk = folder.Write("junk.rvx", binary + "\n[0]\nLength=3\n");
    EXPECT_EQ(store.ReadInt(junk, "0", "Length", -1), 3);

    const std::string longValue(100'000, 'x');
    const auto wide = folder.Write("wide.rvx", "[Words]\n0=" + longValue + "\n1=next\n");
    EXPECT_EQ(store.ReadString(wide, "Words", "0", "", 64), std::string(63, 'x'));
    EXPECT_EQ(store.ReadString(wide, "Words", "1", "", 64), "next");
}

TEST(TextEncoding, DecodesWindows1252) {
    EXPECT_EQ(Windows1252ToUtf8("Caf\xE9 \x93hi\x94 \x80"), "Caf\u00E9 \u201Chi\u201D \u20AC");
    EXPECT_EQ(Windows1252ToUtf8("plain"), "plain");
}

}  // namespace
}  // namespace rollavox
