/*
 * Answers whether a path opens for reading; an empty path or a folder counts as absent.
 */
#include "profile/FileExists.h"

#include <fstream>

namespace rollavox {

bool FileExists(const std::filesystem::path& path) {
    std::error_code error;
    if (path.empty() || std::filesystem::is_directory(path, error)) {
        return false;
    }
    return std::ifstream(path, std::ios::binary).is_open();
}

}  // namespace rollavox
