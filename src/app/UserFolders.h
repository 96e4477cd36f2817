#pragma once

#include <filesystem>

namespace rollavox {

// The user's own data folder: "rollavox" in the XDG data home ($XDG_DATA_HOME, or
// ~/.local/share when that is unset or not an absolute path). Not made here.
std::filesystem::path UserDataFolder();

// Where songs the user brings are kept as rolls.
std::filesystem::path UserSongFolder();

// The program's settings file: "rollavox/rollavox.conf" in the XDG config home
// ($XDG_CONFIG_HOME, or ~/.config when that is unset or not an absolute path); none when there is
// no home either.
std::filesystem::path UserSettingsFile();

}  // namespace rollavox
