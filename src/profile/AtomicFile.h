#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rollavox {

// Files larger than this are not profile files; reading one would only waste memory and time
// (its index can take up to eight times the file's size). The longest roll, 32767 steps of
// eight notes each, takes under 3 MB; real rolls and key maps are a few kilobytes.
inline constexpr std::uintmax_t kMaxProfileFileBytes = 4ull * 1024 * 1024;

// The whole file, or nothing when it cannot be read (absent, a folder, too large).
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Replaces the file with the given bytes so that a reader sees either the old or the new
// file, never a part: a temporary file beside it, then a rename over it. The new file keeps
// the owner and mode of the one it replaces. A link is followed only to a file of the writing
// user in the link's own folder, whose file is then replaced; a link that leads nowhere is
// itself replaced. A link to anything else, a read-only file, a read-only folder (by its
// owner's write bit, so also for root) or a folder that cannot be written stays as it was and
// the call answers false. Temporary files carry their writer's process id; those whose writer
// is gone (a killed write) are removed, those of a writer still at work never.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

}  // namespace rollavox
