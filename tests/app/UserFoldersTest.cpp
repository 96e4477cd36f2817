/*
 * Sets HOME and one XDG variable, then compares the paths that the user folder functions give with
 * the expected ones. The data and song folders go through a parameterised test, the settings file
 * through a loop, and both try an absolute path, an unset variable, an empty one and a relative
 * one. The variables have to be set before the functions are called.
 */
#include "app/UserFolders.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>

#include "support/ScopedEnvironment.h"

namespace rollavox {
namespace {

struct DataHomeCase {
    const char* name;
    // No value means the variable is not set at all, which is a separate case from set but empty.
    std::optional<std::string> dataHome;
    std::string songFolder;
};

class SongFolderPlace : public ::testing::TestWithParam<DataHomeCase> {};

// The XDG rules: the data home when it is an absolute path, otherwise ~/.local/share.
TEST_P(SongFolderPlace, FollowsTheDataHome) {
    const testing::ScopedEnvironment home("HOME", "/home/singer");
    const testing::ScopedEnvironment dataHome("XDG_DATA_HOME", GetParam().dataHome);
    EXPECT_EQ(UserSongFolder(), GetParam().songFolder);
    // One expected path serves both checks: for /data/singer/rollavox/songs the data folder must
    // be /data/singer/rollavox.
    EXPECT_EQ(UserDataFolder(), std::filesystem::path(GetParam().songFolder).parent_path());
}

INSTANTIATE_TEST_SUITE_P(
    Homes, SongFolderPlace,
    ::testing::Values(DataHomeCase{"Given", "/data/singer", "/data/singer/rollavox/songs"},
                      DataHomeCase{"NotSet", std::nullopt,
                                   "/home/singer/.local/share/rollavox/songs"},
                      DataHomeCase{"Empty", "", "/home/singer/.local/share/rollavox/songs"},
                      DataHomeCase{"Relative", "data", "/home/singer/.local/share/rollavox/songs"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same rules for the config home: absolute, or ~/.config.
TEST(SettingsFilePlace, FollowsTheConfigHome) {
    const testing::ScopedEnvironment home("HOME", "/home/singer");
    const std::pair<std::optional<std::string>, std::string> cases[] = {
        {"/conf/singer", "/conf/singer/rollavox/rollavox.conf"},
        {std::nullopt, "/home/singer/.config/rollavox/rollavox.conf"},
        {"", "/home/singer/.config/rollavox/rollavox.conf"},
        {"conf", "/home/singer/.config/rollavox/rollavox.conf"},
    };
    for (const auto& [configHome, file] : cases) {
        // Made inside the loop, so one case's value ends before the next is set.
        const testing::ScopedEnvironment config("XDG_CONFIG_HOME", configHome);
        EXPECT_EQ(UserSettingsFile(), file) << configHome.value_or("(not set)");
    }
}

}  // namespace
}  // namespace rollavox
