#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "import/SongImport.h"

namespace rollavox {

// Whether the file is named as a MIDI or karaoke file: ".mid", ".midi" or ".kar" in any case.
bool IsMidiFileName(const std::filesystem::path& file);
// A song roll (".rvx") or a MIDI or karaoke file, in any case.
bool IsSongFileName(const std::filesystem::path& file);

struct ImportedSong {
    std::filesystem::path roll;
    ImportSummary summary;
};

// The user's own song folder, where MIDI and karaoke files become rolls; it and the folders
// above it are made (private to the user) when the first song comes.
class SongFolder {
  public:
    explicit SongFolder(std::filesystem::path folder);

    const std::filesystem::path& path() const { return folder_; }

    // Makes the folder if it is missing; why not when it cannot.
    std::optional<std::string> Make() const;

    // The roll to play for a MIDI or karaoke file: the one made from it before, while the file
    // is unchanged and the roll still there; otherwise one made now.
    std::variant<std::filesystem::path, ImportFailure> RollFor(const std::filesystem::path& source);

    // Converts the file now: over the roll made from it before, else as NAME.rvx after the file's
    // own name, or NAME-2.rvx, NAME-3.rvx, ... when another song has that name. Nothing is left
    // behind when it fails.
    std::variant<ImportedSong, ImportFailure> Import(const std::filesystem::path& source);

    // Writes a song made in the program as STEM.rvx, or STEM-2.rvx, ... when another song has
    // that name; why not when it cannot. Nothing is left behind when it fails.
    std::variant<std::filesystem::path, std::string> SaveNew(std::string_view stem,
                                                             std::string_view text);

  private:
    std::filesystem::path folder_;
};

}  // namespace rollavox
