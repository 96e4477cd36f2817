/*
 * Checks how values are written into profile text files and what must survive a write. The table
 * rows show that one write changes one entry and keeps the other lines, whatever the file's line
 * ends or encoding. The document test compares the index held in memory with a new parse after
 * each change. The rest look at the file system: a write puts a new file in place of the old by
 * way of a temporary one, so owner, mode, links, leftovers and a second writer at work are
 * checked. Cases that must change a file's owner are skipped without root.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "profile/ProfileDocument.h"
#include "profile/ProfileStore.h"
#include "support/TempFolder.h"
#include "support/UnicodeFiles.h"

namespace rollavox {
namespace {

namespace fs = std::filesystem;
using testing::Utf16File;

// Someone else on the machine; the tests run as root, who may give files away.
constexpr uid_t kOtherUser = 12345;

// One write: the file before, the entry to set and the whole file expected after, compared byte
// for byte. The file texts are std::string because the UTF-16 rows hold zero bytes.
struct WriteCase {
    const char* name;
    std::optional<std::string> before;  // nullopt: no file
    const char* section;
    const char* key;
    const char* value;
    std::string after;
};

class ProfileWrite : public ::testing::TestWithParam<WriteCase> {};

// Takes spaces, tabs and vertical tabs off both ends. For "\tvalue\v" the first kept character is
// at 1 and the last at 5, so five are returned. Text of blanks alone must leave early, since
// substr from npos throws. The result points into the argument's characters, which must outlive
// it.
std::string_view WithoutBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\v");
    return first == std::string_view::npos
               ? std::string_view()
               : text.substr(first, text.find_last_not_of(" \t\v") - first + 1);
}

// The file holds the value exactly as written; a read gives it without the blanks around it.
TEST_P(ProfileWrite, ChangesOnlyTheEntryLine) {
    const WriteCase& c = GetParam();
    testing::TempFolder folder;
    if (c.before) {
        folder.Write("KeyMap.ini", *c.before);
    }
    ProfileStore store;
    ASSERT_TRUE(store.WriteString(folder / "KeyMap.ini", c.section, c.key, c.value));
    EXPECT_EQ(folder.Read("KeyMap.ini"), c.after);
    // A new store has no copy of its own, so the answer comes from the bytes on disk. The fallback
    // "absent" tells a lost key from one set to an empty value.
    EXPECT_EQ(ProfileStore().ReadString(folder / "KeyMap.ini", c.section, c.key, "absent", 256),
              WithoutBlanks(c.value));
}

// A new file gets CRLF; otherwise an added line takes the line end the file uses. A key goes in
// after the section's last entry, before the blank lines and comments that follow it, and a
// missing section goes at the end. A rewritten line keeps the key's spelling but not the blanks
// round its parts: "  1 = 60 " becomes "1=62". Only the first of two equal keys is changed, the
// one that a read finds.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileWrite,
    ::testing::Values(
        WriteCase{"creates_file_with_crlf", std::nullopt, "Q", "1", "60", "[Q]\r\n1=60\r\n"},
        WriteCase{"replaces_value_keeps_key_spelling", "[q]\r\nKey=1\r\n", "Q", "key", "2",
                  "[q]\r\nKey=2\r\n"},
        WriteCase{"empty_value_keeps_the_line", "[Q]\n1=60\n2=64\n", "Q", "1", "",
                  "[Q]\n1=\n2=64\n"},
        WriteCase{"key_appended_after_last_entry", "[Q]\n1=60\n\n; note\n[W]\n1=62\n", "Q", "2",
                  "64", "[Q]\n1=60\n2=64\n\n; note\n[W]\n1=62\n"},
        WriteCase{"section_appended_at_end", "; map\n[Q]\n1=60\n", "W", "1", "62",
                  "; map\n[Q]\n1=60\n[W]\n1=62\n"},
        WriteCase{"file_without_final_line_end", "[Q]\n1=60", "Q", "2", "64", "[Q]\n1=60\n2=64\n"},
        WriteCase{"empty_section_gets_its_first_key", "[Q]\r\n[W]\r\n", "Q", "1", "60",
                  "[Q]\r\n1=60\r\n[W]\r\n"},
        WriteCase{"only_first_matching_key_changes", "[Q]\n1=60\n1=61\n", "Q", "1", "65",
                  "[Q]\n1=65\n1=61\n"},
        WriteCase{"other_lines_kept_byte_for_byte", "junk line\r\n[Q]\r\n  1 = 60 \r\nx\r\n", "Q",
                  "1", "62", "junk line\r\n[Q]\r\n1=62\r\nx\r\n"},
        WriteCase{"empty_named_section", "", "", "1", "40", "[]\r\n1=40\r\n"},
        // Found by fuzzing: another whole break after a lone CR made the CR part of the value.
        WriteCase{"key_after_a_last_line_ending_in_a_lone_cr", "[Q]\r\n1=60\r", "Q", "2", "64",
                  "[Q]\r\n1=60\r\n2=64\r\n"},
        WriteCase{"section_after_a_last_line_ending_in_a_lone_cr", "[Q]\r\n1=60\r", "W", "1", "62",
                  "[Q]\r\n1=60\r\n[W]\r\n1=62\r\n"},
        WriteCase{"cr_only_file_gets_a_key_with_cr", "[Q]\r1=60\r", "Q", "2", "64",
                  "[Q]\r1=60\r2=64\r"},
        WriteCase{"cr_only_file_gets_a_section_with_cr", "[Q]\r1=60\r", "W", "1", "62",
                  "[Q]\r1=60\r[W]\r1=62\r"},
        WriteCase{"cr_only_file_rewritten_in_place", "[Q]\r1=60\r2=64\r", "Q", "1", "62",
                  "[Q]\r1=62\r2=64\r"},
        WriteCase{"stray_cr_in_a_crlf_file_keeps_two_entries", "[Q]\r\n1=60\r2=64\r\n", "Q", "2",
                  "65", "[Q]\r\n1=60\r2=65\r\n"},
        WriteCase{"rewritten_last_line_gets_a_line_end", "[SectionName]\r\nTestKey=TestValue",
                  "SECTIONNAME", "TESTKEY", "TestValue2",
                  "[SectionName]\r\nTestKey=TestValue2\r\n"},
        WriteCase{"rewritten_last_line_gets_the_files_line_end", "[Q]\n1=60", "Q", "1", "62",
                  "[Q]\n1=62\n"},
        WriteCase{"value_rewritten_exactly_as_given", "[S]\r\nTestKey=x\r\n", "S", "TestKey",
                  " value ", "[S]\r\nTestKey= value \r\n"},
        WriteCase{"value_added_exactly_as_given", "[S]\r\n", "S", "TestKey", "\tvalue\v",
                  "[S]\r\nTestKey=\tvalue\v\r\n"},
        WriteCase{"utf8_file_keeps_its_mark", "\xEF\xBB\xBF[Q]\r\n1=60\r\n", "Q", "1", "62",
                  "\xEF\xBB\xBF[Q]\r\n1=62\r\n"},
        WriteCase{"utf16_little_endian_file_stays_so", Utf16File(u"[Q]\r\n1=60\r\n", false), "Q",
                  "1", "62", Utf16File(u"[Q]\r\n1=62\r\n", false)},
        WriteCase{"utf16_big_endian_file_keeps_its_other_text",
                  Utf16File(u"; Caf\u00E9 \U0001D11E\n[Q]\n1=60\n", true), "W", "1", "62",
                  Utf16File(u"; Caf\u00E9 \U0001D11E\n[Q]\n1=60\n[W]\n1=62\n", true)}),
    [](const auto& info) { return std::string(info.param.name); });

// A rewritten value moves everything after its line; the index must move with it, so that
// each lookup answers as a fresh parse of the text does.
TEST(ProfileDocumentRewrite, AnswersAsAFreshParseWhileValuesChangeLength) {
    ProfileDocument document("[A]\r\n1=60\r\n  2 = 6 \r\n[B]\r\n1=7\r\nx\r\n[] \r\n1=1\r\n[C]\r\n");
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } writes[] = {
        {"A", "1", ""},      {"A", "2", "123456"},         {"b", "1", "5"}, {"A", "3", "9"},
        {"C", "k", "v"},     {"B", "1", "a longer value"}, {"", "1", ""},   {"A", "2", ""},
        {"B", "2", "after"}, {"a", "1", "with 'quotes'"}};
    for (const auto& write : writes) {
        document.SetValue(write.section, write.key, write.value);
        const ProfileDocument fresh(document.Text());
        // D is in no version of the text and x is a line without an equals sign, so lookups that
        // must fail are compared as well.
        for (const char* section : {"A", "B", "", "C", "D"}) {
            for (const char* key : {"1", "2", "3", "k", "x"}) {
                EXPECT_EQ(document.Find(section, key), fresh.Find(section, key))
                    << "after " << write.section << "/" << write.key << ": " << section << "/"
                    << key;
            }
        }
    }
    EXPECT_EQ(document.Text(),
              "[A]\r\n1=with 'quotes'\r\n2=\r\n3=9\r\n[B]\r\n1=a longer value\r\n2=after\r\nx\r\n"
              "[] \r\n1=\r\n[C]\r\nk=v\r\n");
}

TEST(ProfileWriteMany, IsTheSameFileAsSingleWritesInOneReplacement) {
    testing::TempFolder single;
    testing::TempFolder batch;
    const std::string start = "; kept\r\n[Q]\r\n1=60\r\n";
    single.Write("KeyMap.ini", start);
    batch.Write("KeyMap.ini", start);
    // Qualified, because the bare name would find the test class above.
    std::vector<rollavox::ProfileWrite> writes;
    // Four sections by eight keys make 32 writes: Q/1 is there already, while its other keys and
    // the other three sections have to be added.
    for (const char* name : {"Q", "W", "", "Plus"}) {
        for (int entry = 1; entry <= 8; ++entry) {
            writes.push_back({name, std::to_string(entry), ""});
        }
    }
    ProfileStore store;
    for (const auto& write : writes) {
        ASSERT_TRUE(
            store.WriteString(single / "KeyMap.ini", write.section, write.key, write.value));
    }
    const auto permissionsBefore = std::filesystem::status(batch / "KeyMap.ini").permissions();
    ASSERT_TRUE(store.WriteStrings(batch / "KeyMap.ini", writes));
    EXPECT_EQ(batch.Read("KeyMap.ini"), single.Read("KeyMap.ini"));
    EXPECT_EQ(std::filesystem::status(batch / "KeyMap.ini").permissions(), permissionsBefore);
    // The key is there with an empty value, which reads as no number, so the fallback comes back
    // and not the earlier 60.
    EXPECT_EQ(store.ReadInt(batch / "KeyMap.ini", "Q", "1", -1), -1);
}

TEST(ProfileWriteRefused, LeavesEverythingAsItWas) {
    testing::TempFolder folder;
    const auto file = folder.Write("KeyMap.ini", "[Q]\n1=60\n");
    ProfileStore store;

    // Root is not held back by the mode, and a rename over a file needs no right to write that
    // file, so the refusal has to come from the store looking at the mode.
    std::filesystem::permissions(file, std::filesystem::perms::owner_read);
    EXPECT_FALSE(store.WriteString(file, "Q", "1", "62"));
    EXPECT_EQ(folder.Read("KeyMap.ini"), "[Q]\n1=60\n");

    std::filesystem::create_directory(folder / "dir.ini");
    EXPECT_FALSE(store.WriteString(folder / "dir.ini", "Q", "1", "62"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "dir.ini"));

    // A missing file is created, but a missing folder is a refusal.
    EXPECT_FALSE(store.WriteString(folder / "no-such-folder" / "KeyMap.ini", "Q", "1", "62"));
}

// Root could write there, but a folder without its owner's write bit is kept as it is.
TEST(ProfileWriteRefused, ReadOnlyFolderKeepsTheFile) {
    testing::TempFolder folder;
    folder.Write("KeyMap.ini", "[Q]\n1=60\n");
    std::filesystem::permissions(
        folder.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    ProfileStore store;
    EXPECT_FALSE(store.WriteString(folder / "KeyMap.ini", "Q", "1", "62"));
    EXPECT_EQ(folder.Read("KeyMap.ini"), "[Q]\n1=60\n");
    EXPECT_FALSE(store.WriteString(folder / "new.ini", "Q", "1", "62"));
    EXPECT_FALSE(std::filesystem::exists(folder / "new.ini"));
}

// Where the link's target lies, whose it is, and whether the write may pass: writtenThrough is
// true just when the target is beside the link and not another user's.
struct LinkCase {
    const char* name;
    bool besideTheLink;
    bool ownedByAnother;
    bool writtenThrough;
};

class ProfileWriteLink : public ::testing::TestWithParam<LinkCase> {};

// A link is written through only to the user's own file in the link's folder; a write that
// would land on another user's file or in another folder is refused and the file stays as it
// was, the same file with the same owner.
TEST_P(ProfileWriteLink, IsWrittenThroughOnlyToTheUsersOwnFileBesideIt) {
    const LinkCase& c = GetParam();
    testing::TempFolder folder;
    testing::TempFolder elsewhere;
    const fs::path target = (c.besideTheLink ? folder : elsewhere).Write("real.ini", "[Q]\n1=60\n");
    if (c.ownedByAnother && ::chown(target.c_str(), kOtherUser, kOtherUser) != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    fs::create_symlink(target, folder / "KeyMap.ini");
    // The keyword struct is needed, as the function stat hides the type of the same name. Owner
    // and inode are noted here to tell later whether the file is still the same one.
    struct stat before {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);

    ProfileStore store;
    EXPECT_EQ(store.WriteString(folder / "KeyMap.ini", "Q", "1", "62"), c.writtenThrough);
    // A rename onto the link's own name would have put a plain file there; the link must remain
    // whether the write passed or not.
    EXPECT_TRUE(fs::is_symlink(folder / "KeyMap.ini"));
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, before.st_uid);
    if (c.writtenThrough) {
        EXPECT_EQ(ProfileStore().ReadInt(target, "Q", "1", -1), 62);
    } else {
        EXPECT_EQ(ProfileStore().ReadInt(target, "Q", "1", -1), 60);
        // The same inode shows that the file was not replaced by a copy with equal text. It is
        // checked only after a refusal, as a write that goes through puts a new file there.
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
}

INSTANTIATE_TEST_SUITE_P(Links, ProfileWriteLink,
                         ::testing::Values(LinkCase{"OwnFileBesideIt", true, false, true},
                                           LinkCase{"AnotherUsersFileBesideIt", true, true, false},
                                           LinkCase{"OwnFileInAnotherFolder", false, false, false},
                                           LinkCase{"AnotherUsersFileInAnotherFolder", false, true,
                                                    false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ProfileWriteAtomic, TheNewFileKeepsTheOwnerAndModeOfTheOld) {
    testing::TempFolder folder;
    const fs::path file = folder.Write("KeyMap.ini", "[Q]\n1=60\n");
    // Here the path is no link, so another user's file may be written, and the new file has to be
    // given back to that owner.
    if (::chown(file.c_str(), kOtherUser, kOtherUser) != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    ProfileStore store;
    ASSERT_TRUE(store.WriteString(file, "Q", "1", "62"));
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, kOtherUser);
    EXPECT_EQ(after.st_gid, kOtherUser);
    // st_mode holds the file type as well; the mask leaves the permission, set-id and sticky bits.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(folder.Read("KeyMap.ini"), "[Q]\n1=62\n");
}

TEST(ProfileWriteAtomic, LeavesNoTemporaryFilesBehind) {
    testing::TempFolder folder;
    ProfileStore store;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(store.WriteString(folder / "KeyMap.ini", "Q", "1", std::to_string(i)));
    }
    int files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        ++files;
    }
    EXPECT_EQ(files, 1);
    EXPECT_EQ(store.ReadInt(folder / "KeyMap.ini", "Q", "1", -1), 19);
}

// A write killed before its rename leaves ".<name>.<its pid>.<12 of 0-9a-z>" behind. The next
// write of that file removes such leftovers of writers that are gone and nothing else: not a
// running writer's, not another file's, not a name of another shape, not a folder or a link
// that happens to match.
TEST(ProfileWriteAtomic, TheNextWriteRemovesWhatAKilledWriteLeftBehind) {
    testing::TempFolder folder;
    testing::TempFolder elsewhere;
    const std::string gone = std::to_string(std::numeric_limits<pid_t>::max());  // no process
    const std::string running = std::to_string(::getpid());
    folder.Write("KeyMap.ini", "[Q]\n1=60\n");
    folder.Write(".KeyMap.ini." + gone + ".0123456789az", "[Q]\n1=");
    folder.Write(".KeyMap.ini." + gone + ".zyxwvutsrq98", "[Q]\n");
    // Why each is kept, in order: the first two writers are running, this process and process 1;
    // the third has no process number, and 0 and -5 name no single process; then come an ending
    // too short, one too long and one in capitals, another file's name and a name without the
    // leading dot. The last two fit the pattern in full, 12 characters and all, and are kept for
    // being a folder and a link.
    const std::vector<std::string> kept = {
        ".KeyMap.ini." + running + ".0123456789az",
        ".KeyMap.ini.1.0123456789az",
        ".KeyMap.ini.0123456789az",
        ".KeyMap.ini.0.0123456789az",
        ".KeyMap.ini.-5.0123456789az",
        ".KeyMap.ini." + gone + ".short",
        ".KeyMap.ini." + gone + ".0123456789az~",
        ".KeyMap.ini." + gone + ".ABCDEFGHIJKL",
        ".default." + gone + ".0123456789az",
        "KeyMap.ini." + gone + ".0123456789az",
        ".KeyMap.ini." + gone + ".folder000000",
        ".KeyMap.ini." + gone + ".link00000000",
    };
    for (const std::string& name : kept) {
        if (name.ends_with("folder000000")) {
            std::filesystem::create_directory(folder / name);
        } else if (name.ends_with("link00000000")) {
            // The target lies outside the folder and is read again at the end, to show that the
            // clearing did not follow the link.
            std::filesystem::create_symlink(elsewhere.Write("target", "mine"), folder / name);
        } else {
            folder.Write(name, "mine");
        }
    }

    ProfileStore store;
    ASSERT_TRUE(store.WriteString(folder / "KeyMap.ini", "Q", "1", "62"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        names.push_back(entry.path().filename().string());
    }
    // The two leftovers of the gone writer are missing from this list, and so is any temporary
    // file of the write itself. Both lists are sorted, since a directory is read in no set order.
    std::vector<std::string> expected = kept;
    expected.push_back("KeyMap.ini");
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
    EXPECT_EQ(elsewhere.Read("target"), "mine");
}

// Two copies of the program writing one file at once, with no lock between them: neither
// takes away the other's temporary file, so every write of both is made.
TEST(ProfileWriteAtomic, TwoWritersOfOneFileNeverSpoilEachOthersWrites) {
    constexpr int kWrites = 400;
    testing::TempFolder folder;
    const fs::path file = folder / "KeyMap.ini";
    // Run once in each process, with a store and a section of its own, and counts the writes
    // refused.
    const auto writeMany = [&](const char* section) {
        ProfileStore store;
        int refused = 0;
        for (int i = 0; i < kWrites; ++i) {
            refused += !store.WriteString(file, section, "1", std::to_string(i));
        }
        return refused;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    // A check that fails in the child would be noted only in its copy of the test's state, so the
    // outcome goes back as the exit code, 0 for no refusals.
    if (child == 0) {
        ::_exit(writeMany("Child") == 0 ? 0 : 1);
    }
    EXPECT_EQ(writeMany("Parent"), 0);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other writer was refused";
}

}  // namespace
}  // namespace rollavox
