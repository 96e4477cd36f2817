#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rollavox {

// What a later copy of the program asks of the running one: to come to the front, to open a song
// when one was given, or to show the Song Maker. One line: "FRONT", "MAKE", or "OPEN " and an
// absolute path, ended by a line feed.
struct InstanceRequest {
    std::optional<std::filesystem::path> song;
    bool makeSong = false;
};

// The longest message a running copy reads; a longer one is not from the program.
inline constexpr std::size_t kMaxInstanceMessage = 4096;

std::string FormatInstanceRequest(const InstanceRequest& request);
// Nothing for anything else than one whole message: garbage is ignored.
std::optional<InstanceRequest> ParseInstanceRequest(std::string_view message);

}  // namespace rollavox
