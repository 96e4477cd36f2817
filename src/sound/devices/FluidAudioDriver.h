#pragma once

#include "sound/devices/FluidHandles.h"

namespace rollavox::fluid {

// Starts the system's audio asking `feed` for the sound: FluidSynth's own default driver
// first, then the other desktop sound systems this FluidSynth was built with. Empty when none
// opens; on success the settings name the driver in force.
AudioDriverPtr OpenAudioDriver(fluid_settings_t* settings, fluid_audio_func_t feed, void* data);

// Opens the driver that the settings name again, and no other: the sound goes back where it
// went before its server went away.
AudioDriverPtr ReopenAudioDriver(fluid_settings_t* settings, fluid_audio_func_t feed, void* data);

}  // namespace rollavox::fluid
