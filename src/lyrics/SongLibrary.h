#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace rollavox {

// The songs this user has: the titles of the rolls (".rvx" in any case) lying directly in the
// given folders, each title once, in alphabetical order without regard to case. A roll that
// cannot be read, or is too large to be a roll, is left out. A title is what OPEN shows
// ("Untitled" when the roll names none); a blank one goes by the file's name. A folder that is
// missing, or not given, adds nothing.
std::vector<std::string> ListSongLibrary(std::span<const std::filesystem::path> folders);

}  // namespace rollavox
