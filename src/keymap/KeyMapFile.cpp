/*
 * Reads and changes the key map through a profile store, with one section a key and eight numbered
 * entries in each. Changes are gathered into a list of writes that goes to the store in one call,
 * so an operation on many keys replaces the file once. Restoring reads the default map with the
 * same note reader and queues the entries that hold a note.
 */
#include "keymap/KeyMapFile.h"

#include <cstdint>
#include <limits>
#include <vector>

#include "keymap/KeyCodes.h"

namespace rollavox {
namespace {

constexpr int kNone = -1;

int ReadNote(ProfileStore& store, const std::filesystem::path& file, const std::string& name,
             int entry) {
    // kNone doubles as the fallback for a missing entry. The range is tested on the wide value
    // before the cast, so 70000 reads as none and cannot wrap round to some other note.
    const long long value = store.ReadInt(file, name, std::to_string(entry), kNone);
    const bool fits = value >= std::numeric_limits<std::int16_t>::min() &&
                      value <= std::numeric_limits<std::int16_t>::max();
    return fits ? static_cast<int>(value) : kNone;
}

// Every entry of the key emptied, each line kept as "n=".
void AppendClear(const std::string& name, std::vector<ProfileWrite>& writes) {
    for (int entry = 1; entry <= kKeyEntries; ++entry) {
        writes.push_back({name, std::to_string(entry), ""});
    }
}

}  // namespace

KeyMapFile::KeyMapFile(ProfileStore& store, KeyMapPlace place)
    : store_(store),
      readOnly_(place.readOnly),
      keyMap_(std::move(place.folder), "KeyMap.ini"),
      default_(std::move(place.defaultFolder), "default") {}

int KeyMapFile::ReadKeyEntry(const std::string& name, int entry) {
    return ReadNote(store_, keyMapPath(), name, entry);
}

bool KeyMapFile::WriteKeyEntry(const std::string& name, int entry, int note) {
    return Write({{name, std::to_string(entry), std::to_string(note)}});
}

bool KeyMapFile::ClearKeyEntry(const std::string& name, int entry) {
    return Write({{name, std::to_string(entry), ""}});
}

bool KeyMapFile::ClearKey(const std::string& name) {
    std::vector<ProfileWrite> writes;
    AppendClear(name, writes);
    return Write(writes);
}

void KeyMapFile::AppendRestore(const std::string& name, std::vector<ProfileWrite>& writes) {
    const auto fromDefault = defaultPath();
    for (int entry = 1; entry <= kKeyEntries; ++entry) {
        const int note = ReadNote(store_, fromDefault, name, entry);
        if (note != kNone) {
            writes.push_back({name, std::to_string(entry), std::to_string(note)});
        }
    }
}

bool KeyMapFile::RestoreKey(const std::string& name) {
    std::vector<ProfileWrite> writes;
    AppendRestore(name, writes);
    // Nothing to restore counts as success. The test comes first, so even a read-only map answers
    // true then.
    return writes.empty() || Write(writes);
}

// 96 codes of 8 entries make 768 writes; the unnamed codes repeat the same section, which does no
// harm as each write empties its entry.
bool KeyMapFile::ClearAllKeys() {
    std::vector<ProfileWrite> writes;
    for (int code : AllKeyCodes()) {
        AppendClear(KeyCodeName(code), writes);
    }
    return Write(writes);
}

bool KeyMapFile::RestoreAllKeys() {
    std::vector<ProfileWrite> writes;
    for (int code : AllKeyCodes()) {
        AppendRestore(KeyCodeName(code), writes);
    }
    return writes.empty() || Write(writes);
}

// The read-only test comes first, so a refused change does not reach the store.
bool KeyMapFile::Write(const std::vector<ProfileWrite>& writes) {
    return !readOnly_ && store_.WriteStrings(keyMapPath(), writes);
}

std::array<std::string, kKeyEntries> KeyMapFile::FormatKeyEntries(const std::string& name) {
    std::array<std::string, kKeyEntries> lines;
    for (int entry = 1; entry <= kKeyEntries; ++entry) {
        const int note = ReadKeyEntry(name, entry);
        lines[entry - 1] =
            std::to_string(entry) + " = " + (note == kNone ? "none" : std::to_string(note));
    }
    return lines;
}

}  // namespace rollavox
