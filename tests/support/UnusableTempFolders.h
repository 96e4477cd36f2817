#pragma once

#include <functional>
#include <string>

#include "support/TempFolder.h"

namespace rollavox::testing {

// A TMPDIR that cannot hold the program's private folder. Qt reads a missing or relative one
// as "", which must not put the folder into the current folder instead.
struct UnusableTempFolder {
    const char* name;
    // The value for TMPDIR, made in the given folder.
    std::function<std::string(const TempFolder& folder)> make;
};

inline const UnusableTempFolder kUnusableTempFolders[] = {
    {"Missing", [](const TempFolder& folder) { return (folder / "missing").string(); }},
    {"AFile", [](const TempFolder& folder) { return folder.Write("file", "x").string(); }},
    {"Relative", [](const TempFolder&) { return std::string("relative/tmp"); }},
};

}  // namespace rollavox::testing
