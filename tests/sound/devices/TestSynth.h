#pragma once

#include <filesystem>

#include "sound/devices/SynthOutput.h"

namespace rollavox::devices::testing {

// The small General MIDI SoundFont our install script brings; it loads in tens of ms.
inline const std::filesystem::path kTimGM6mb = "/usr/share/sounds/sf2/TimGM6mb.sf2";

// The built-in synthesizer with TimGM6mb and no audio device.
inline SynthOptions OfflineTimGM6mb() {
    return SynthOptions{{kTimGM6mb}, true};
}

}  // namespace rollavox::devices::testing
