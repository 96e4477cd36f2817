#include "platform/FindFile.h"

#include "profile/ProfileDocument.h"

namespace rollavox {
namespace {
constexpr std::chrono::milliseconds kFolderTimeTick{50};
}  // namespace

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

const std::filesystem::path& FileInFolder::Path() {
    std::error_code error;
    const auto folderTime = std::filesystem::last_write_time(folder_, error);
    const bool folderKnown = !error;
    if (known_ && folderKnown && folderTime == folderTime_ &&
        std::filesystem::exists(found_, error) == foundExists_) {
        return found_;
    }
    const auto searchedAt = std::filesystem::file_time_type::clock::now();
    found_ = FindFileIgnoringCase(folder_, name_);
    foundExists_ = std::filesystem::exists(found_, error);
    folderTime_ = folderTime;
    // A folder's time moves in coarse ticks: one changed just now may change again within the
    // same tick, unseen, so it is searched again at the next look until it has settled.
    known_ = folderKnown && folderTime < searchedAt - kFolderTimeTick;
    return found_;
}

}  // namespace rollavox
