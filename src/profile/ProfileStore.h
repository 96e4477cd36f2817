#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "profile/ProfileDocument.h"

namespace rollavox {

struct ProfileWrite {
    std::string section;
    std::string key;
    std::string value;
};

// Reads and writes INI files with the classic profile rules. Reads come from a parsed copy
// that is parsed again whenever the file's identity, size or modification time changes, so a
// read always gives what the file holds and a hot loop does not re-parse it.
class ProfileStore {
  public:
    // The parsed copies kept together, but for the one read last, take at most this much: the
    // copy of the largest readable file and the key map's fit, so playing such a roll while
    // keys are pressed does not parse one after the other again and again.
    static constexpr std::size_t kMaxCachedBytes = std::size_t{64} * 1024 * 1024;

    // The value of section/key with one matching pair of quotes removed, or the fallback
    // without its trailing spaces when the file, section or key is absent; cut to capacity - 1
    // characters. An empty value reads empty. The text is UTF-8: a file without a byte-order
    // mark is Windows-1252.
    std::string ReadString(const std::filesystem::path& file, std::string_view section,
                           std::string_view key, std::string_view fallback, std::size_t capacity);

    // An optional sign and the leading decimal digits of the value (0 when it does not begin
    // with a number, saturated at the 64-bit range); fallback when absent or empty.
    std::int64_t ReadInt(const std::filesystem::path& file, std::string_view section,
                         std::string_view key, std::int64_t fallback);

    // Creates the file, section or key as needed; false when the file could not be replaced.
    // The value goes in as given: UTF-8 into a file with a Unicode mark, which keeps its
    // encoding, the bytes themselves into any other.
    bool WriteString(const std::filesystem::path& file, std::string_view section,
                     std::string_view key, std::string_view value);

    // Several writes applied in order and saved as one atomic replacement of the file.
    bool WriteStrings(const std::filesystem::path& file, std::span<const ProfileWrite> writes);

    // Lets go of the file's parsed copy, as when another file takes its place.
    void Forget(const std::filesystem::path& file);
    // What the parsed copies take in memory.
    std::size_t CachedBytes() const { return cachedBytes_; }

  private:
    struct Signature {
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = -1;
        std::int64_t modifiedNs = 0;
        bool operator==(const Signature&) const = default;
    };
    struct Cached {
        Signature signature;
        std::shared_ptr<const ProfileDocument> document;
        std::size_t bytes = 0;
        std::uint64_t lastUse = 0;
    };

    // The parsed file, or nullptr when it cannot be read.
    std::shared_ptr<const ProfileDocument> Load(const std::filesystem::path& file);
    static bool Stat(const std::filesystem::path& file, Signature& signature);
    // Keeps the copy, letting go of those read longest ago while the copies are too many or
    // too large.
    void Remember(const std::filesystem::path& file, const Signature& signature,
                  std::shared_ptr<const ProfileDocument> document);

    std::unordered_map<std::string, Cached> cache_;
    std::size_t cachedBytes_ = 0;
    std::uint64_t uses_ = 0;
};

}  // namespace rollavox
