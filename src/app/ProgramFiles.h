#pragma once

#include <filesystem>
#include <functional>
#include <string>

namespace rollavox {

// Where the program's own files are read and written. A copy run from its build folder keeps
// them all beside the executable; an installed copy reads the shipped ones from the shared folder
// and keeps the user's key map in the user's data folder.
struct ProgramFiles {
    // "Intro", "default", "ReadMe.txt" and the first "KeyMap.ini", as shipped.
    std::filesystem::path shipped;
    // The shipped songs, where OPEN starts.
    std::filesystem::path shippedSongs;
    // Where songs the user brings are kept as rolls; none when not given.
    std::filesystem::path songFolder;
    // Where "KeyMap.ini" is read and edited.
    std::filesystem::path keyMapFolder;
    // The key map can only be read: every change is refused as by a file that cannot be written.
    bool keyMapReadOnly = false;
};

// The places for an executable in that folder: an installed copy when the folder is a "bin"
// beside which "share/rollavox" exists, otherwise all in the executable's folder as built.
// Nothing is made here.
ProgramFiles DecideProgramFiles(const std::filesystem::path& executableFolder,
                                const std::filesystem::path& userDataFolder);

// Makes the user's key map folder (for the user alone) and gives it the shipped first map when
// it has none; a map already there is never touched. When the folder cannot be made or written,
// the shipped map is used read-only and one line says why.
ProgramFiles SetUpUserFiles(ProgramFiles files,
                            const std::function<void(const std::string&)>& tell);

}  // namespace rollavox
