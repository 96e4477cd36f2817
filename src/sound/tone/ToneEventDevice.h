#pragma once

#include <filesystem>
#include <vector>

#include "platform/FileDescriptor.h"

namespace rollavox::tone {

// Where Linux puts its input event devices. The PC speaker is one of them ("PC Speaker",
// also linked as by-path/platform-pcspkr-event-spkr): it takes EV_SND / SND_TONE events.
inline const std::filesystem::path kInputDeviceFolder = "/dev/input";

// The event device nodes in folder ("event0", "event1", ...) in the order of their numbers.
std::vector<std::filesystem::path> EventDevicePaths(const std::filesystem::path& folder);

// Whether the open event device says it sounds tones of a given pitch.
bool SupportsTone(int descriptor);

// The first event device in folder that sounds tones and that this user may write to; an
// invalid descriptor when there is none.
FileDescriptor OpenToneEventDevice(const std::filesystem::path& folder = kInputDeviceFolder);

}  // namespace rollavox::tone
