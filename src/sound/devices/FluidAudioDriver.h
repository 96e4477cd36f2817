#pragma once

#include "sound/devices/FluidHandles.h"

namespace rollavox::fluid {

// Starts playing the synth through the system's audio: FluidSynth's own default driver first,
// then the other desktop sound systems this FluidSynth was built with. Empty when none opens;
// on success the settings name the driver in force.
AudioDriverPtr OpenAudioDriver(fluid_settings_t* settings, fluid_synth_t* synth);

}  // namespace rollavox::fluid
