/*
 * Finds a working audio driver by trying candidates in order. DriversToTry puts FluidSynth's
 * default ahead of the fallbacks, and OpenAudioDriver writes each name into the settings before
 * attempting it through ReopenAudioDriver. The settings thus carry the choice, and a later reopen
 * with them uses the same driver.
 */
#include "sound/devices/FluidAudioDriver.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace rollavox::fluid {
namespace {

constexpr const char* kDriverSetting = "audio.driver";

// Tried after FluidSynth's default, in this order: a sound server before the bare device, so
// the synth shares the card with other programs where a server runs.
constexpr std::array<std::string_view, 4> kFallbackDrivers{"pulseaudio", "pipewire", "alsa",
                                                           "jack"};

std::vector<std::string> OfferedDrivers(fluid_settings_t* settings) {
    std::vector<std::string> offered;
    fluid_settings_foreach_option(
        settings, kDriverSetting, &offered,
        [](void* data, const char* /*name*/, const char* option) {
            static_cast<std::vector<std::string>*>(data)->push_back(option);
        });
    return offered;
}

std::string DefaultDriver(fluid_settings_t* settings) {
    char* raw = nullptr;
    if (fluid_settings_dupstr(settings, kDriverSetting, &raw) != FLUID_OK) {
        return {};
    }
    // The duplicated string belongs to the caller; StringPtr frees it on return, and a null one
    // becomes an empty name.
    const StringPtr name(raw);
    return name ? std::string(name.get()) : std::string();
}

std::vector<std::string> DriversToTry(fluid_settings_t* settings) {
    const std::vector<std::string> offered = OfferedDrivers(settings);
    std::vector<std::string> order;
    if (std::string chosen = DefaultDriver(settings); !chosen.empty()) {
        order.push_back(std::move(chosen));
    }
    for (std::string_view driver : kFallbackDrivers) {
        const bool built = std::find(offered.begin(), offered.end(), driver) != offered.end();
        // Keeps the default from being tried twice: with default pipewire and pulseaudio, pipewire
        // and alsa offered, the order is pipewire, pulseaudio, alsa.
        const bool listed = std::find(order.begin(), order.end(), driver) != order.end();
        if (built && !listed) {
            order.emplace_back(driver);
        }
    }
    return order;
}

}  // namespace

AudioDriverPtr OpenAudioDriver(fluid_settings_t* settings, fluid_audio_func_t feed, void* data) {
    for (const std::string& driver : DriversToTry(settings)) {
        // Has to precede the attempt, because FluidSynth reads the driver's name from the
        // settings. If none opens, the last name tried stays there.
        fluid_settings_setstr(settings, kDriverSetting, driver.c_str());
        if (AudioDriverPtr opened = ReopenAudioDriver(settings, feed, data)) {
            return opened;
        }
    }
    return nullptr;
}

AudioDriverPtr ReopenAudioDriver(fluid_settings_t* settings, fluid_audio_func_t feed, void* data) {
    return AudioDriverPtr{new_fluid_audio_driver2(settings, feed, data)};
}

}  // namespace rollavox::fluid
