#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>
#include <span>
#include <string>

namespace rollavox {

// What the program was asked to do on its command line.
struct CommandLine {
    enum class Action { StartWindows, Import, Help, Version, Misuse };

    Action action = Action::StartWindows;
    std::filesystem::path source = {};                 // --import
    std::optional<std::filesystem::path> output = {};  // --output
    bool resetSettings = false;                        // --reset-settings, with the windows
    bool makeSong = false;                             // --make-song, with the windows
    std::string problem = {};                          // what was wrong, for Misuse
    std::filesystem::path song = {};                   // to open in the windows; empty: none
};

// The arguments after the program's name.
CommandLine ParseCommandLine(std::span<const char* const> arguments);

// Does what needs no window: converts a song, or shows the usage or the version. The program's exit
// status: 0 when done, 1 when the song could not be converted, 2 when the command line was wrong;
// nothing when the windows are to start.
std::optional<int> RunWithoutWindows(const CommandLine& command,
                                     const std::filesystem::path& songFolder, std::ostream& out,
                                     std::ostream& errors);

}  // namespace rollavox
