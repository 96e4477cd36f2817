#include "platform/FileExists.h"

#include <fcntl.h>
#include <unistd.h>

namespace rollavox {

bool FileExists(const std::filesystem::path& path) {
    std::error_code error;
    if (path.empty() || std::filesystem::is_directory(path, error)) {
        return false;
    }
    // Without O_NONBLOCK, opening a named pipe would wait until some program writes to it.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    ::close(descriptor);
    return true;
}

}  // namespace rollavox
