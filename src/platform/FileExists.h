#pragma once

#include <filesystem>

namespace rollavox {

// True when the file can be opened for reading; an empty path, a folder or any failure is false.
bool FileExists(const std::filesystem::path& path);

}  // namespace rollavox
