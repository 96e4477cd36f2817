#pragma once

#include <filesystem>
#include <string_view>

namespace rollavox {

// The file of that name in the folder, matched without regard to case as on the systems these
// files come from; the exact name in the folder when there is none, so a write creates it.
std::filesystem::path FindFileIgnoringCase(const std::filesystem::path& folder,
                                           std::string_view name);

}  // namespace rollavox
