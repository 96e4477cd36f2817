#include "profile/AtomicFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <optional>
#include <random>
#include <string_view>
#include <vector>

namespace rollavox {
namespace fs = std::filesystem;

namespace {

// An open file descriptor, closed when it goes.
class Descriptor {
  public:
    explicit Descriptor(int descriptor) : descriptor_(descriptor) {}
    ~Descriptor() {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return descriptor_; }

  private:
    int descriptor_;
};

}  // namespace

std::optional<std::string> ReadWholeFile(const fs::path& path) {
    // One descriptor for the checks and the read, so that a file renamed over this one meanwhile
    // is read whole or not at all, never as the start of the new file cut to the old size.
    // Without O_NONBLOCK, opening a named pipe would wait until some program writes to it.
    const Descriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    struct stat info {};
    if (file.get() < 0 || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
        static_cast<std::uintmax_t>(info.st_size) > kMaxProfileFileBytes) {
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(info.st_size), '\0');
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = ::read(file.get(), bytes.data() + done, bytes.size() - done);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    bytes.resize(done);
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

fs::path FolderOf(const fs::path& path) {
    return path.parent_path().empty() ? fs::path(".") : path.parent_path();
}

// Where a write of the path goes: the path itself; for a link, the writer's own file in the
// link's folder that it leads to, or the link itself when it leads nowhere. Nothing when a
// link leads anywhere else: another user's file, or one in a folder the user never chose.
std::optional<fs::path> WriteTarget(const fs::path& path) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) {
        return path;
    }
    const fs::path target = ResolveLinks(path);
    struct stat info {};
    if (::stat(target.c_str(), &info) != 0) {
        return errno == ENOENT ? std::optional(target) : std::nullopt;
    }
    if (info.st_uid != ::geteuid() || !fs::equivalent(FolderOf(path), FolderOf(target), error)) {
        return std::nullopt;
    }
    return target;
}

std::string RandomSuffix() {
    static std::mt19937_64 generator{std::random_device{}()};
    std::string suffix;
    for (std::size_t i = 0; i < kSuffixLength; ++i) {
        suffix.push_back(kSuffixDigits[generator() % kSuffixDigits.size()]);
    }
    return suffix;
}

// The temporary names of a file's writes: ".<name>.<writer's process id>.<random suffix>"
// beside it, so that no two writers, even of two copies of the program, share one.
std::string TemporaryPrefix(const fs::path& target) {
    return "." + target.filename().string() + ".";
}

std::string TemporaryName(const fs::path& target) {
    return TemporaryPrefix(target) + std::to_string(::getpid()) + "." + RandomSuffix();
}

// The writer of a temporary file of the target's, or nothing when the name is not one.
std::optional<pid_t> WriterOf(std::string_view name, std::string_view prefix) {
    if (!name.starts_with(prefix) || name.size() < prefix.size() + kSuffixLength + 2) {
        return std::nullopt;
    }
    const std::string_view rest = name.substr(prefix.size());
    const std::size_t dot = rest.size() - kSuffixLength - 1;
    if (rest[dot] != '.' ||
        rest.substr(dot + 1).find_first_not_of(kSuffixDigits) != std::string_view::npos) {
        return std::nullopt;
    }
    pid_t writer = 0;
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + dot, writer);
    if (error != std::errc() || end != rest.data() + dot || writer <= 0) {
        return std::nullopt;
    }
    return writer;
}

bool ProcessIsGone(pid_t process) {
    return ::kill(process, 0) != 0 && errno == ESRCH;
}

// A write that was killed before its rename leaves its temporary file behind; a later write
// of the same file takes such leftovers away, so they do not pile up in the program folder.
// A writer that still runs, another copy of the program, is in the middle of its write.
void RemoveLeftoverTemporaries(const fs::path& folder, const fs::path& target) {
    const std::string prefix = TemporaryPrefix(target);
    std::error_code error;
    std::vector<fs::path> leftovers;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const auto writer = WriterOf(it->path().filename().string(), prefix);
        if (writer && it->symlink_status(error).type() == fs::file_type::regular &&
            ProcessIsGone(*writer)) {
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

// Gives the new file the owner and mode of the one it replaces. A user who may not give the
// file its owner back does not replace it.
bool TakeOwnerAndMode(int file, const struct stat& replaced) {
    struct stat made {};
    if (::fstat(file, &made) != 0) {
        return false;
    }
    if ((made.st_uid != replaced.st_uid || made.st_gid != replaced.st_gid) &&
        ::fchown(file, replaced.st_uid, replaced.st_gid) != 0) {
        return false;
    }
    return ::fchmod(file, replaced.st_mode & 07777) == 0;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

}  // namespace

bool WriteFileAtomically(const fs::path& path, std::string_view bytes) {
    const std::optional<fs::path> resolved = WriteTarget(path);
    if (!resolved) {
        return false;
    }
    const fs::path& target = *resolved;
    std::error_code error;
    const auto status = fs::status(target, error);
    const bool exists = fs::exists(status);
    if (!fs::status_known(status) ||
        (exists && (!fs::is_regular_file(status) || !Writable(target, status)))) {
        return false;
    }
    struct stat replaced {};
    if (exists && ::stat(target.c_str(), &replaced) != 0) {
        return false;
    }
    const fs::path folder = FolderOf(target);
    const auto folderStatus = fs::status(folder, error);
    if (!fs::is_directory(folderStatus) || !Writable(folder, folderStatus)) {
        return false;
    }
    RemoveLeftoverTemporaries(folder, target);

    fs::path temporary;
    FileHandle file;
    for (int attempt = 0; attempt < 8 && !file; ++attempt) {
        temporary = folder / TemporaryName(target);
        file.reset(std::fopen(temporary.c_str(), "wbx"));  // "x": never an existing file or link
    }
    if (!file) {
        return false;
    }
    const int descriptor = ::fileno(file.get());
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size() &&
              std::fflush(file.get()) == 0 && (!exists || TakeOwnerAndMode(descriptor, replaced)) &&
              ::fsync(descriptor) == 0;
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
