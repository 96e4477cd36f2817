/*
 * Finds an input event device that can sound tones. The folder's entries are filtered by name and
 * put in numeric order; then each character device is opened in turn and asked through ioctl what
 * it supports, and the first that reports tones is returned still open.
 */
#include "sound/tone/ToneEventDevice.h"

#include <fcntl.h>
#include <linux/input.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <system_error>

namespace rollavox::tone {
namespace {

constexpr std::string_view kEventPrefix = "event";

// The number after "event", or nothing for any other name.
std::optional<unsigned> EventNumber(const std::string& name) {
    if (!name.starts_with(kEventPrefix) || name.size() == kEventPrefix.size()) {
        return std::nullopt;
    }
    unsigned number = 0;
    const char* const end = name.data() + name.size();
    const auto [stop, error] = std::from_chars(name.data() + kEventPrefix.size(), end, number);
    // Both checks are needed: a number too big for unsigned sets error, while "event12x" parses as
    // 12 but stops before the end.
    if (error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return number;
}

// Rounded up to whole bytes: 9 bits take 2 bytes.
template <std::size_t kBits>
using BitSet = std::array<unsigned char, (kBits + 7) / 8>;

// Bit 18, for example, is bit 2 of byte 2. A bit beyond the array counts as not set.
bool HasBit(std::span<const unsigned char> bits, unsigned bit) {
    return bit / 8 < bits.size() && (bits[bit / 8] >> (bit % 8) & 1) != 0;
}

bool IsCharacterDevice(const std::filesystem::path& path) {
    std::error_code error;
    return std::filesystem::is_character_file(path, error);
}

}  // namespace

std::vector<std::filesystem::path> EventDevicePaths(const std::filesystem::path& folder) {
    std::vector<std::pair<unsigned, std::filesystem::path>> numbered;
    std::error_code error;
    // With the error code given, a folder that can't be opened yields no entries instead of an
    // exception, so the result is empty.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (const auto number = EventNumber(entry.path().filename().string())) {
            numbered.emplace_back(*number, entry.path());
        }
    }
    // Pairs compare by number first, so event2 comes before event10, which sorting by name would
    // reverse.
    std::ranges::sort(numbered);
    std::vector<std::filesystem::path> paths;
    paths.reserve(numbered.size());
    for (auto& [number, path] : numbered) {
        paths.push_back(std::move(path));
    }
    return paths;
}

bool SupportsTone(int descriptor) {
    BitSet<EV_CNT> eventTypes{};
    BitSet<SND_CNT> sounds{};
    // Type 0 asks for the event types themselves; the sounds are asked for only if EV_SND is among
    // them. A failed ioctl counts as no support.
    return ioctl(descriptor, EVIOCGBIT(0, eventTypes.size()), eventTypes.data()) >= 0 &&
           HasBit(eventTypes, EV_SND) &&
           ioctl(descriptor, EVIOCGBIT(EV_SND, sounds.size()), sounds.data()) >= 0 &&
           HasBit(sounds, SND_TONE);
}

FileDescriptor OpenToneEventDevice(const std::filesystem::path& folder) {
    for (const auto& path : EventDevicePaths(folder)) {
        // Only device nodes: opening anything else for writing could block or do harm.
        if (!IsCharacterDevice(path)) {
            continue;
        }
        // A node this user may not write to fails to open here and is passed over.
        FileDescriptor device(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
        if (device.valid() && SupportsTone(device.get())) {
            return device;
        }
    }
    return {};
}

}  // namespace rollavox::tone
