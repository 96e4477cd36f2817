/*
 * Finds or makes the roll that belongs to a song file, inside the song folder. RollFor answers
 * from the record when the file is unchanged and its roll still exists, and otherwise hands over
 * to Import. Import and SaveNew share one order: make the folder, choose a name, write the roll,
 * then keep the folders. A return before that last step lets MadeFolders remove what it made.
 * Import notes the source last, so the record names a roll only after its conversion succeeded.
 */
#include "lyrics/SongFolder.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <vector>

#include "lyrics/ImportedSources.h"
#include "platform/FileExists.h"
#include "profile/AtomicFile.h"

namespace rollavox {
namespace {

constexpr std::string_view kRecordName = ".sources";

// The folders made for one import, taken away again unless the import keeps them.
class MadeFolders {
  public:
    MadeFolders() = default;
    // A copy would remove the same folders a second time, or after the original was told to keep
    // them.
    MadeFolders(const MadeFolders&) = delete;
    MadeFolders& operator=(const MadeFolders&) = delete;
    ~MadeFolders() {
        std::error_code ignored;
        // The deepest first: a folder goes only once it is empty.
        while (!made_.empty()) {
            // A folder that has something in it is not removed, so files put there meanwhile
            // survive; the error is dropped.
            std::filesystem::remove(made_.back(), ignored);
            made_.pop_back();
        }
    }

    // Makes the folder and those above it that are missing, each for the user alone; why not
    // when it cannot.
    std::optional<std::string> Make(const std::filesystem::path& folder) {
        // A relative folder would depend on where the program was started.
        if (!folder.is_absolute()) {
            return "There is no song folder to keep the song in.";
        }
        std::filesystem::path path;
        // Goes from the root down: for /a/b it looks at /, /a and /a/b, making each missing one
        // before the next needs it.
        for (const auto& part : folder) {
            path /= part;
            std::error_code error;
            if (std::filesystem::is_directory(path, error)) {
                continue;
            }
            const std::string failure = "The song folder " + folder.string() + " cannot be made: ";
            if (std::filesystem::exists(path, error)) {
                return failure + path.string() + " is not a folder.";
            }
            if (!std::filesystem::create_directory(path, error)) {
                if (error) {
                    return failure + error.message() + ".";
                }
                continue;  // made by someone else meanwhile
            }
            // Only folders created by this call are listed, so one that was there before is never
            // taken away.
            made_.push_back(path);
            std::filesystem::permissions(path, std::filesystem::perms::owner_all, error);
        }
        return std::nullopt;
    }
    void Keep() { made_.clear(); }

  private:
    std::vector<std::filesystem::path> made_;
};

// With Song.rvx and Song-2.rvx taken, the stem "Song" gives Song-3.rvx; an empty stem is treated
// as "Song".
std::filesystem::path UnusedRollPath(const std::filesystem::path& folder, std::string stem) {
    if (stem.empty()) {
        stem = "Song";
    }
    std::filesystem::path roll = folder / (stem + ".rvx");
    for (int n = 2;; ++n) {
        std::error_code error;
        // Looks at the link itself, so a link whose target is gone still counts as a taken name.
        if (!std::filesystem::exists(std::filesystem::symlink_status(roll, error))) {
            return roll;
        }
        roll = folder / (stem + "-" + std::to_string(n) + ".rvx");
    }
}

std::string LowerExtension(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // The unsigned char parameter matters: tolower is undefined for the negative values that bytes
    // above 127 can have as plain char.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension;
}

}  // namespace

// Judges by name alone, in either case, so "A.KAR" passes without the file being opened.
bool IsMidiFileName(const std::filesystem::path& file) {
    const std::string extension = LowerExtension(file);
    return extension == ".mid" || extension == ".midi" || extension == ".kar";
}

bool IsSongFileName(const std::filesystem::path& file) {
    return LowerExtension(file) == ".rvx" || IsMidiFileName(file);
}

SongFolder::SongFolder(std::filesystem::path folder) : folder_(std::move(folder)) {}

std::optional<std::string> SongFolder::Make() const {
    MadeFolders folders;
    auto failure = folders.Make(folder_);
    // Kept whatever the outcome, so folders made before a failure stay, unlike in an import.
    folders.Keep();
    return failure;
}

std::variant<std::filesystem::path, ImportFailure> SongFolder::RollFor(
    const std::filesystem::path& source) {
    const ImportedSources record(folder_ / kRecordName);
    // A source that cannot be looked at is not refused here; it goes on to Import, whose result is
    // returned.
    if (const auto now = LookAtSource(source)) {
        // Path, size and time must all match. A file saved again since its import fails the
        // comparison and is converted anew.
        if (const auto before = record.Find(now->path);
            before && before->source == *now && FileExists(folder_ / before->rollName)) {
            return folder_ / before->rollName;
        }
    }
    auto imported = Import(source);
    if (auto* failure = std::get_if<ImportFailure>(&imported)) {
        return std::move(*failure);
    }
    return std::get<ImportedSong>(imported).roll;
}

std::variant<ImportedSong, ImportFailure> SongFolder::Import(const std::filesystem::path& source) {
    MadeFolders folders;
    if (auto failure = folders.Make(folder_)) {
        return ImportFailure{std::move(*failure)};
    }
    const ImportedSources record(folder_ / kRecordName);
    // Taken before the conversion, so if the file changes while it is being read, the record holds
    // the older state and the next RollFor converts it again.
    const auto now = LookAtSource(source);
    const auto before = now ? record.Find(now->path) : std::nullopt;
    // A file imported before goes to the same roll name again, so repeated imports do not pile up
    // numbered copies. A new one, such as tune.mid, gets tune.rvx or the next free number.
    const std::filesystem::path roll =
        before ? folder_ / before->rollName : UnusedRollPath(folder_, source.stem().string());

    auto imported = ImportSong(source, roll);
    if (auto* failure = std::get_if<ImportFailure>(&imported)) {
        return std::move(*failure);
    }
    folders.Keep();
    if (now) {
        // A record that cannot be saved costs only the speed of the next OPEN.
        record.Remember({*now, roll.filename().string()});
    }
    return ImportedSong{roll, std::move(std::get<ImportSummary>(imported))};
}

std::variant<std::filesystem::path, std::string> SongFolder::SaveNew(std::string_view stem,
                                                                     std::string_view text) {
    MadeFolders folders;
    if (auto failure = folders.Make(folder_)) {
        return std::move(*failure);
    }
    const std::filesystem::path roll = UnusedRollPath(folder_, std::string(stem));
    // When this fails, the return leaves the folders unkept, and those made for this save go again
    // if empty.
    if (!WriteFileAtomically(roll, text)) {
        return "The song could not be written to " + roll.string() + ".";
    }
    // Nothing is noted in the record, as this text has no source file to be found by.
    folders.Keep();
    return roll;
}

}  // namespace rollavox
