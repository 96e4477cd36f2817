#pragma once

#include <filesystem>

namespace rollavox::testing {

// Makes a folder the process's current folder for a test and goes back afterwards, so a test
// can see whether anything was made in "the current folder" by mistake.
class ScopedCurrentFolder {
  public:
    explicit ScopedCurrentFolder(const std::filesystem::path& folder)
        : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~ScopedCurrentFolder() {
        std::error_code error;
        std::filesystem::current_path(old_, error);
    }
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

  private:
    std::filesystem::path old_;
};

}  // namespace rollavox::testing
