#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rollavox {

// Files larger than this are not profile files; reading one would only waste memory (its index
// can take up to eight times the file's size). Real rolls and key maps are a few kilobytes.
inline constexpr std::uintmax_t kMaxProfileFileBytes = 64ull * 1024 * 1024;

// The whole file, or nothing when it cannot be read (absent, a folder, too large).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Replaces the file with the given bytes so that a reader sees either the old or the new
// file, never a part: a temporary file beside it, then a rename over it. A link is followed
// and its target replaced; a link that leads nowhere is itself replaced. A read-only file, a
// read-only folder (by its owner's write bit, so also for root) or a folder that cannot be
// written stays as it was and the call answers false. Temporary files that killed writes of
// the same file left behind are removed.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace rollavox
