#include "sound/devices/SoundFontCandidates.h"

namespace rollavox {

std::vector<std::filesystem::path> DefaultSoundFontCandidates() {
    return {
        "/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
        "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2",
        "/usr/share/soundfonts/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2",
    };
}

}  // namespace rollavox
