/*
 * Builds the ordered list of SoundFont paths to try, without checking that they exist: SynthOutput
 * goes through them in turn and keeps the first that loads.
 */
#include "sound/devices/SoundFontCandidates.h"

#include <cstdlib>

namespace rollavox {

std::vector<std::filesystem::path> DefaultSoundFontCandidates() {
    std::vector<std::filesystem::path> candidates;
    // A variable that is set but empty adds nothing, so no empty path heads the list.
    if (const char* chosen = std::getenv("ROLLAVOX_SOUNDFONT"); chosen != nullptr && *chosen) {
        candidates.emplace_back(chosen);
    }
    for (const char* usual :
         {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf3/default-GM.sf3",
          "/usr/share/sounds/sf2/FluidR3_GM.sf2", "/usr/share/soundfonts/default.sf2",
          "/usr/share/soundfonts/FluidR3_GM.sf2", "/usr/share/sounds/sf2/TimGM6mb.sf2"}) {
        candidates.emplace_back(usual);
    }
    return candidates;
}

}  // namespace rollavox
