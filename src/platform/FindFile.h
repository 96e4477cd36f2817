#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace rollavox {

// The file of that name in the folder, matched without regard to case as on the systems these
// files come from; the exact name in the folder when there is none, so a write creates it.
std::filesystem::path FindFileIgnoringCase(const std::filesystem::path& folder,
                                           std::string_view name);

// A file looked up as FindFileIgnoringCase does, the folder searched again only when it has
// changed since (a file added, removed or renamed) or the file found is gone: a search of a
// large folder costs far more than the two looks that tell whether it is still right.
class FileInFolder {
  public:
    FileInFolder(std::filesystem::path folder, std::string name)
        : folder_(std::move(folder)), name_(std::move(name)) {}

    const std::filesystem::path& Path();

  private:
    std::filesystem::path folder_;
    std::string name_;
    std::filesystem::path found_;
    std::filesystem::file_time_type folderTime_;
    bool foundExists_ = false;
    bool known_ = false;
};

}  // namespace rollavox
