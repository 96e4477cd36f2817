#include "app/ProgramFiles.h"

#include <optional>
#include <utility>

#include "platform/FindFile.h"

namespace rollavox {
namespace {

namespace fs = std::filesystem;
constexpr const char* kKeyMapName = "KeyMap.ini";

// Each missing folder down to this one is made for the user alone; why not when it cannot be.
std::optional<std::string> MakePrivateFolder(const fs::path& folder) {
    if (!folder.is_absolute()) {
        return "it is not an absolute path";
    }
    fs::path path;
    for (const auto& part : folder) {
        path /= part;
        std::error_code error;
        if (fs::is_directory(path, error)) {
            continue;
        }
        if (fs::exists(path, error)) {
            return path.string() + " is not a folder";
        }
        if (!fs::create_directory(path, error)) {
            return error ? error.message() : path.string() + " is not a folder";
        }
        fs::permissions(path, fs::perms::owner_all, error);
    }
    return std::nullopt;
}

// A present entry of any kind, a dangling link too, is the user's map and is left alone.
bool Present(const fs::path& file) {
    std::error_code error;
    return fs::exists(fs::symlink_status(file, error));
}

// The copy is made under another name and then renamed, so that a copy cut short is never
// taken for the user's map at the next start.
std::optional<std::string> CopyFirstMap(const fs::path& shipped, const fs::path& folder) {
    const fs::path from = FindFileIgnoringCase(shipped, kKeyMapName);
    if (!Present(from)) {
        return std::nullopt;  // nothing shipped: the user's map starts empty
    }
    const fs::path part = folder / ".KeyMap.ini.new";
    std::error_code error;
    fs::remove(part, error);
    if (!fs::copy_file(from, part, error)) {
        return error.message();
    }
    // A shipped map may be read-only; the user's copy is the user's to edit.
    fs::permissions(part, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add,
                    error);
    fs::rename(part, folder / kKeyMapName, error);
    if (error) {
        std::error_code ignored;
        fs::remove(part, ignored);
        return error.message();
    }
    return std::nullopt;
}

}  // namespace

ProgramFiles DecideProgramFiles(const fs::path& executableFolder, const fs::path& userDataFolder) {
    const fs::path songFolder = userDataFolder / "songs";
    const fs::path folder = executableFolder.lexically_normal();
    const fs::path bin = folder.has_filename() ? folder : folder.parent_path();
    const fs::path shared = bin.parent_path() / "share" / "rollavox";
    std::error_code error;
    if (bin.filename() == "bin" && fs::is_directory(shared, error)) {
        return ProgramFiles{.shipped = shared,
                            .shippedSongs = shared / "songs",
                            .songFolder = songFolder,
                            .keyMapFolder = userDataFolder};
    }
    return ProgramFiles{.shipped = executableFolder,
                        .shippedSongs = executableFolder,
                        .songFolder = songFolder,
                        .keyMapFolder = executableFolder};
}

ProgramFiles SetUpUserFiles(ProgramFiles files,
                            const std::function<void(const std::string&)>& tell) {
    if (files.keyMapFolder == files.shipped) {
        return files;
    }
    auto failure = MakePrivateFolder(files.keyMapFolder);
    if (!failure && !Present(FindFileIgnoringCase(files.keyMapFolder, kKeyMapName))) {
        failure = CopyFirstMap(files.shipped, files.keyMapFolder);
    }
    if (failure) {
        tell("Rollavox: the key map cannot be kept in " + files.keyMapFolder.string() + " (" +
             *failure + "); the shipped map is used and changes to it are not saved.");
        files.keyMapFolder = files.shipped;
        files.keyMapReadOnly = true;
    }
    return files;
}

}  // namespace rollavox
