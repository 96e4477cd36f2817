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
    // The value of section/key with one matching pair of quotes removed, cut to capacity - 1
    // characters; fallback when the file, section or key is absent. An empty value reads empty.
    std::string ReadString(const std::filesystem::path& file, std::string_view section,
                           std::string_view key, std::string_view fallback, std::size_t capacity);

    // An optional sign and the leading decimal digits of the value (0 when it does not begin
    // with a number, saturated at the 64-bit range); fallback when absent or empty.
    std::int64_t ReadInt(const std::filesystem::path& file, std::string_view section,
                         std::string_view key, std::int64_t fallback);

    // Creates the file, section or key as needed; false when the file could not be replaced.
    bool WriteString(const std::filesystem::path& file, std::string_view section,
                     std::string_view key, std::string_view value);

    // Several writes applied in order and saved as one atomic replacement of the file.
    bool WriteStrings(const std::filesystem::path& file, std::span<const ProfileWrite> writes);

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
    };

    // The parsed file, or nullptr when it cannot be read.
    std::shared_ptr<const ProfileDocument> Load(const std::filesystem::path& file);
    static bool Stat(const std::filesystem::path& file, Signature& signature);

    std::unordered_map<std::string, Cached> cache_;
};

}  // namespace rollavox
