#include "app/UserFolders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace rollavox {
namespace {

// An absolute path from the environment; a relative one would depend on the current folder.
std::filesystem::path AbsoluteFromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) {
        return {};
    }
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}

std::filesystem::path HomeFolder() {
    std::filesystem::path home = AbsoluteFromEnvironment("HOME");
    if (home.empty()) {
        if (const passwd* user = ::getpwuid(::geteuid())) {
            home = user->pw_dir;
        }
    }
    return home;
}

}  // namespace

std::filesystem::path UserDataFolder() {
    std::filesystem::path dataHome = AbsoluteFromEnvironment("XDG_DATA_HOME");
    if (dataHome.empty()) {
        dataHome = HomeFolder() / ".local" / "share";
    }
    return dataHome / "rollavox";
}

std::filesystem::path UserSongFolder() {
    return UserDataFolder() / "songs";
}

std::filesystem::path UserSettingsFile() {
    std::filesystem::path configHome = AbsoluteFromEnvironment("XDG_CONFIG_HOME");
    if (configHome.empty()) {
        const std::filesystem::path home = HomeFolder();
        // Without a home the file would land in whatever folder the program was started from.
        if (home.empty()) {
            return {};
        }
        configHome = home / ".config";
    }
    return configHome / "rollavox" / "rollavox.conf";
}

}  // namespace rollavox
