#include "platform/FindFile.h"

#include "profile/ProfileDocument.h"

namespace rollavox {

std::filesystem::path FindFileIgnoringCase(const std::filesystem::path& folder,
                                           std::string_view name) {
    std::filesystem::path exact = folder / name;
    std::error_code error;
    if (std::filesystem::exists(exact, error)) {
        return exact;
    }
    const std::string wanted = LowerAscii(name);
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end;
         it.increment(error)) {
        if (LowerAscii(it->path().filename().string()) == wanted) {
            return it->path();
        }
    }
    return exact;
}

}  // namespace rollavox
