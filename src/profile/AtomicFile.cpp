#include "profile/AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <string_view>
#include <vector>

namespace rollavox {
namespace fs = std::filesystem;

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    std::error_code error;
    if (!fs::is_regular_file(path, error)) {
        return std::nullopt;
    }
    const auto size = fs::file_size(path, error);
    if (error || size > kMaxProfileFileBytes) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

namespace {

constexpr std::string_view kSuffixDigits = "0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::size_t kSuffixLength = 12;

// A link that leads nowhere resolves to itself; a link loop to nothing, and then the path
// itself is kept, whose status is unknown and refused.
fs::path ResolveLinks(const fs::path& path) {
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(path, error);
    return error || resolved.empty() ? path : resolved;
}

std::string RandomSuffix() {
    static std::mt19937_64 generator{std::random_device{}()};
    std::string suffix;
    for (std::size_t i = 0; i < kSuffixLength; ++i) {
        suffix.push_back(kSuffixDigits[generator() % kSuffixDigits.size()]);
    }
    return suffix;
}

// The temporary name of one write: ".<name>.<random suffix>" beside the target.
std::string TemporaryPrefix(const fs::path& target) {
    return "." + target.filename().string() + ".";
}

bool IsTemporaryOf(const std::string& name, const std::string& prefix) {
    return name.size() == prefix.size() + kSuffixLength && name.starts_with(prefix) &&
           name.find_first_not_of(kSuffixDigits, prefix.size()) == std::string::npos;
}

// A write that was killed before its rename leaves its temporary file behind; the next write
// of the same file takes such leftovers away, so they do not pile up in the program folder.
void RemoveLeftoverTemporaries(const fs::path& folder, const fs::path& target) {
    const std::string prefix = TemporaryPrefix(target);
    std::error_code error;
    std::vector<fs::path> leftovers;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (IsTemporaryOf(it->path().filename().string(), prefix) &&
            it->symlink_status(error).type() == fs::file_type::regular) {
            leftovers.push_back(it->path());
        }
    }
    for (const fs::path& leftover : leftovers) {
        fs::remove(leftover, error);
    }
}

// Without its owner's write bit a file or folder is read-only, also for root, who passes
// access() everywhere.
bool Writable(const fs::path& path, const fs::file_status& status) {
    return (status.permissions() & fs::perms::owner_write) != fs::perms::none &&
           ::access(path.c_str(), W_OK) == 0;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool WriteFileAtomically(const fs::path& path, std::string_view bytes) {
    const fs::path target = ResolveLinks(path);
    std::error_code error;
    const auto status = fs::status(target, error);
    const bool exists = fs::exists(status);
    if (!fs::status_known(status) ||
        (exists && (!fs::is_regular_file(status) || !Writable(target, status)))) {
        return false;
    }
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const auto folderStatus = fs::status(folder, error);
    if (!fs::is_directory(folderStatus) || !Writable(folder, folderStatus)) {
        return false;
    }
    RemoveLeftoverTemporaries(folder, target);

    fs::path temporary;
    FileHandle file;
    for (int attempt = 0; attempt < 8 && !file; ++attempt) {
        temporary = folder / (TemporaryPrefix(target) + RandomSuffix());
        file.reset(std::fopen(temporary.c_str(), "wbx"));  // "x": never an existing file or link
    }
    if (!file) {
        return false;
    }
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
              std::fflush(file.get()) == 0 && ::fsync(::fileno(file.get())) == 0;
    if (ok && exists) {
        fs::permissions(temporary, status.permissions(), error);
    }
    file.reset();
    if (ok) {
        fs::rename(temporary, target, error);
        ok = !error;
    }
    if (!ok) {
        fs::remove(temporary, error);
    }
    return ok;
}

}  // namespace rollavox
