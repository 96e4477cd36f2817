#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "platform/FindFile.h"
#include "profile/ProfileStore.h"

namespace rollavox {

inline constexpr int kKeyEntries = 8;

// Where the key map lies, and the default map that Restore lays over it.
struct KeyMapPlace {
    std::filesystem::path folder;
    std::filesystem::path defaultFolder;
    // Every change is refused, as by a file that cannot be written.
    bool readOnly = false;
};

// The key map: "KeyMap.ini", one section a computer key, entries "1".."8" each a MIDI note.
// No entry is held in memory: every operation goes to the file, so an edit is heard on the next
// key press. Only where the file lies is remembered, until its folder changes.
class KeyMapFile {
  public:
    KeyMapFile(ProfileStore& store, KeyMapPlace place);
    // The map with its "default" beside it, as in a program folder of its own.
    KeyMapFile(ProfileStore& store, const std::filesystem::path& folder)
        : KeyMapFile(store, KeyMapPlace{.folder = folder, .defaultFolder = folder}) {}

    // The note of an entry, or -1 for none (missing, empty, -1, or outside 16 bits).
    int ReadKeyEntry(const std::string& name, int entry);

    // Each change answers false when the map could not be replaced (read-only, a folder, in a
    // folder that cannot be written, too large to keep, a link to anything but the user's own
    // file beside it, a place given read-only): the file then stays byte for byte.
    bool WriteKeyEntry(const std::string& name, int entry, int note);
    // Empties the entry and keeps its line as "n=".
    bool ClearKeyEntry(const std::string& name, int entry);
    bool ClearKey(const std::string& name);
    // Every entry the default map holds for the key replaces the map's; the others stay. A
    // missing or unreadable default changes nothing, which is no failure.
    bool RestoreKey(const std::string& name);
    // The whole map at once, as one replacement of the file.
    bool ClearAllKeys();
    bool RestoreAllKeys();
    // "1 = 60" ... "8 = none".
    std::array<std::string, kKeyEntries> FormatKeyEntries(const std::string& name);

    std::filesystem::path keyMapPath() { return keyMap_.Path(); }
    std::filesystem::path defaultPath() { return default_.Path(); }

  private:
    void AppendRestore(const std::string& name, std::vector<ProfileWrite>& writes);
    bool Write(const std::vector<ProfileWrite>& writes);

    ProfileStore& store_;
    bool readOnly_;
    FileInFolder keyMap_;
    FileInFolder default_;
};

}  // namespace rollavox
