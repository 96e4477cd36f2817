#pragma once

#include <fluidsynth.h>

#include <cstdint>

namespace rollavox::fluid {

// Plays one packed short message on the synth. Returns a midi_result code.
int SendShortMessage(fluid_synth_t* synth, std::uint32_t message);

}  // namespace rollavox::fluid
