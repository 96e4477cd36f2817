/*
 * Checks where the program's private temporary folder is put and on what terms an existing one is
 * accepted. The tests of PrivateTempFolder steer it through XDG_RUNTIME_DIR and TMPDIR, which
 * therefore have to be set before the call: the runtime folder comes first, the temporary folder
 * is the fallback, and no folder is the answer when neither will do. The tests of
 * MakePrivateFolder plant something under the wanted name first and check whether it is refused,
 * repaired or reused.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <filesystem>

#include "platform/PrivateTempFolder.h"
#include "support/ScopedCurrentFolder.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "support/UnusableTempFolders.h"

namespace rollavox {
namespace {

namespace fs = std::filesystem;
using testing::ScopedCurrentFolder;
using testing::ScopedEnvironment;
using testing::TempFolder;

QString Q(const fs::path& path) {
    return QString::fromStdString(path.string());
}

// The mask also covers the set-id and sticky bits, so a mode equal to kOwnerOnly is exactly 0700.
fs::perms Mode(const QString& path) {
    return fs::status(path.toStdString()).permissions() & fs::perms::mask;
}

constexpr fs::perms kOwnerOnly = fs::perms::owner_all;

TEST(PrivateTempFolder, IsAFolderOfItsOwnInTheSessionRuntimeFolder) {
    TempFolder runtime;
    fs::permissions(runtime.path(), kOwnerOnly);
    const ScopedEnvironment xdg("XDG_RUNTIME_DIR", Q(runtime.path()).toUtf8().toStdString());

    const auto folder = PrivateTempFolder();
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(*folder, Q(runtime / "rollavox"));
    EXPECT_EQ(Mode(*folder), kOwnerOnly);
}

TEST(PrivateTempFolder, WithoutARuntimeFolderIsMadeForThisUserUnderTheTemporaryFolder) {
    TempFolder temp;
    const ScopedEnvironment xdg("XDG_RUNTIME_DIR", std::nullopt);
    const ScopedEnvironment tmpdir("TMPDIR", Q(temp.path()).toUtf8().toStdString());

    const auto folder = PrivateTempFolder();
    ASSERT_TRUE(folder.has_value());
    // The effective user id in the name keeps users who share one temporary folder apart.
    EXPECT_EQ(*folder, Q(temp / ("rollavox-" + std::to_string(::geteuid()))));
    // QDir::tempPath follows TMPDIR as well, so this makes sure the result is a folder inside it
    // and not the shared folder itself.
    EXPECT_NE(QDir(*folder), QDir(QDir::tempPath()));
    EXPECT_EQ(Mode(*folder), kOwnerOnly);
}

TEST(PrivateTempFolder, ARuntimeFolderItCannotUseGivesWayToTheTemporaryOne) {
    TempFolder temp;
    // The path is absolute, so it is passed over because it cannot be used and not for being
    // relative.
    const ScopedEnvironment xdg("XDG_RUNTIME_DIR", "/nonexistent/runtime");
    const ScopedEnvironment tmpdir("TMPDIR", Q(temp.path()).toUtf8().toStdString());
    const auto folder = PrivateTempFolder();
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(folder->startsWith(Q(temp.path())));
}

// A temporary folder that cannot hold ours gives none at all, and nothing is made elsewhere.
class PrivateTempFolderUnder : public ::testing::TestWithParam<testing::UnusableTempFolder> {};

TEST_P(PrivateTempFolderUnder, IsNoneAndNothingIsMadeElsewhere) {
    TempFolder temp;
    TempFolder current;
    const ScopedEnvironment xdg("XDG_RUNTIME_DIR", std::nullopt);
    const ScopedEnvironment tmpdir("TMPDIR", GetParam().make(temp));
    // The working folder is an empty one of the test's own, so anything created through a relative
    // path would show up in it.
    const ScopedCurrentFolder here(current.path());

    EXPECT_EQ(PrivateTempFolder(), std::nullopt);
    EXPECT_TRUE(fs::is_empty(current.path()));
    EXPECT_FALSE(fs::exists(temp / "missing"));
}

INSTANTIATE_TEST_SUITE_P(Temps, PrivateTempFolderUnder,
                         ::testing::ValuesIn(testing::kUnusableTempFolders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PrivateTempFolder, ARelativeRuntimeFolderIsPassedOver) {
    TempFolder temp;
    TempFolder current;
    const ScopedEnvironment xdg("XDG_RUNTIME_DIR", "run");
    const ScopedEnvironment tmpdir("TMPDIR", Q(temp.path()).toUtf8().toStdString());
    const ScopedCurrentFolder here(current.path());
    // The folder exists and has the right mode, so being relative is the only thing that can rule
    // it out.
    fs::create_directory(current / "run");
    fs::permissions(current / "run", kOwnerOnly);

    const auto folder = PrivateTempFolder();
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(folder->startsWith(Q(temp.path())));
    // Finding the right folder is not enough: nothing may have been left in the relative one on
    // the way.
    EXPECT_TRUE(fs::is_empty(current / "run"));
}

TEST(MakePrivateFolder, RefusesALinkPlantedUnderItsName) {
    TempFolder base;
    TempFolder elsewhere;
    // The link's target has the mode a private folder should have, so a check that followed the
    // link would accept it. The link itself must be what gets noticed.
    fs::permissions(elsewhere.path(), kOwnerOnly);
    fs::create_directory_symlink(elsewhere.path(), base / "rollavox");
    EXPECT_FALSE(MakePrivateFolder(Q(base.path()), QStringLiteral("rollavox")).has_value());
}

TEST(MakePrivateFolder, RefusesAFileUnderItsName) {
    TempFolder base;
    base.Write("rollavox", "planted");
    EXPECT_FALSE(MakePrivateFolder(Q(base.path()), QStringLiteral("rollavox")).has_value());
}

TEST(MakePrivateFolder, ClosesAFolderOfOursThatOthersCouldEnter) {
    TempFolder base;
    fs::create_directory(base / "rollavox");
    // Mode 0755 lets others list and enter the folder. It is narrowed to 0700 and used, not
    // refused.
    fs::permissions(base / "rollavox", fs::perms::owner_all | fs::perms::group_read |
                                           fs::perms::group_exec | fs::perms::others_read |
                                           fs::perms::others_exec);
    const auto folder = MakePrivateFolder(Q(base.path()), QStringLiteral("rollavox"));
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(Mode(*folder), kOwnerOnly);
}

TEST(MakePrivateFolder, TakesItsOwnFolderAgain) {
    TempFolder base;
    const auto first = MakePrivateFolder(Q(base.path()), QStringLiteral("rollavox"));
    const auto second = MakePrivateFolder(Q(base.path()), QStringLiteral("rollavox"));
    ASSERT_TRUE(first.has_value());
    // A folder left by an earlier call is no error. Since first is known to hold a path, equality
    // shows that second does too.
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace rollavox
