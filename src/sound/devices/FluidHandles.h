/*
 * Gives FluidSynth's C objects unique_ptr owners that call the matching delete function. A
 * synthesizer must be deleted before the settings it was made from, so their owners need to be
 * destroyed in that order.
 */
#pragma once

#include <fluidsynth.h>

#include <memory>

namespace rollavox::fluid {

struct SettingsDeleter {
    void operator()(fluid_settings_t* settings) const { delete_fluid_settings(settings); }
};
struct SynthDeleter {
    void operator()(fluid_synth_t* synth) const { delete_fluid_synth(synth); }
};
struct AudioDriverDeleter {
    void operator()(fluid_audio_driver_t* driver) const { delete_fluid_audio_driver(driver); }
};
// Strings FluidSynth allocated go back through fluid_free, since its allocator may differ from the
// program's.
struct StringDeleter {
    void operator()(char* text) const { fluid_free(text); }
};

using SettingsPtr = std::unique_ptr<fluid_settings_t, SettingsDeleter>;
using SynthPtr = std::unique_ptr<fluid_synth_t, SynthDeleter>;
using AudioDriverPtr = std::unique_ptr<fluid_audio_driver_t, AudioDriverDeleter>;
using StringPtr = std::unique_ptr<char, StringDeleter>;

}  // namespace rollavox::fluid
