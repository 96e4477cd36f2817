#pragma once

#include <memory>

#include "sound/tone/ToneDevice.h"

namespace rollavox::tone {

// The PC speaker when its event device is present and writable, otherwise the square wave
// through the sound card. Never null; ok() tells whether the square wave's card opened, and
// kind() which output it is.
std::unique_ptr<ToneDevice> OpenBestToneOut();

}  // namespace rollavox::tone
