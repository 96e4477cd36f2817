#include "profile/AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <random>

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

fs::path ResolveLinks(const fs::path& path) {
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path : resolved;
}

std::string RandomSuffix() {
    static std::mt19937_64 generator{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix;
    for (int i = 0; i < 12; ++i) {
        suffix.push_back(kDigits[generator() % 36]);
    }
    return suffix;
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
    // A file without its owner's write bit is read-only, also for root, who passes access().
    const bool readOnly = (status.permissions() & fs::perms::owner_write) == fs::perms::none;
    if (exists &&
        (!fs::is_regular_file(status) || readOnly || ::access(target.c_str(), W_OK) != 0)) {
        return false;
    }

    fs::path temporary;
    FileHandle file;
    for (int attempt = 0; attempt < 8 && !file; ++attempt) {
        temporary =
            target.parent_path() / ("." + target.filename().string() + "." + RandomSuffix());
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
