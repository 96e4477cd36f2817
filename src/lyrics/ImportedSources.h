#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace rollavox {

// A MIDI or karaoke file as it stood when a roll was made from it.
struct SourceFile {
    std::string path;  // absolute, links resolved
    std::uintmax_t size = 0;
    std::int64_t modifiedNs = 0;
    bool operator==(const SourceFile&) const = default;
};

// The file as it stands now; nothing when it cannot be looked at.
std::optional<SourceFile> LookAtSource(const std::filesystem::path& file);

// The song folder's record of the file each imported roll was made from, one line a roll, so
// that a file opened again finds its roll instead of being converted anew.
class ImportedSources {
  public:
    struct Entry {
        SourceFile source;
        std::string rollName;  // a file name in the song folder
    };

    explicit ImportedSources(std::filesystem::path recordFile) : file_(std::move(recordFile)) {}

    // The roll last made from the file at this path.
    std::optional<Entry> Find(const std::string& sourcePath) const;
    // Notes the roll made from a file, in place of what was noted for that file or that roll;
    // false when the record could not be saved.
    bool Remember(const Entry& entry) const;

  private:
    std::filesystem::path file_;
};

}  // namespace rollavox
