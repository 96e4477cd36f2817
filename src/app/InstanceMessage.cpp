/*
 * Turns a request into one line of text and back, the parser refusing whatever fits none of the
 * three forms.
 */
#include "app/InstanceMessage.h"

namespace rollavox {
namespace {
constexpr std::string_view kFront = "FRONT";
constexpr std::string_view kMake = "MAKE";
constexpr std::string_view kOpen = "OPEN ";
}  // namespace

std::string FormatInstanceRequest(const InstanceRequest& request) {
    // A song takes precedence over makeSong when both are set.
    if (request.song) {
        return std::string(kOpen) + request.song->string() + "\n";
    }
    return std::string(request.makeSong ? kMake : kFront) + "\n";
}

std::optional<InstanceRequest> ParseInstanceRequest(std::string_view message) {
    // The limit counts the closing line feed too.
    if (message.size() > kMaxInstanceMessage || !message.ends_with('\n')) {
        return std::nullopt;
    }
    message.remove_suffix(1);
    // The explicit length 2 keeps the null character in the search set; without it the view would
    // end after the line feed.
    if (message.find_first_of(std::string_view("\n\0", 2)) != std::string_view::npos) {
        return std::nullopt;
    }
    if (message == kFront || message == kMake) {
        return InstanceRequest{.song = std::nullopt, .makeSong = message == kMake};
    }
    if (!message.starts_with(kOpen)) {
        return std::nullopt;
    }
    const std::filesystem::path song(message.substr(kOpen.size()));
    if (!song.is_absolute()) {
        return std::nullopt;
    }
    return InstanceRequest{song};
}

}  // namespace rollavox
