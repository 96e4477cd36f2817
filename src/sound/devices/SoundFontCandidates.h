#pragma once

#include <filesystem>
#include <vector>

namespace rollavox {

// Where a General MIDI SoundFont usually lies on Linux, best first: the font named by
// ROLLAVOX_SOUNDFONT when it is set, the font the system chose
// as its GM default (often a large one the user installed), other common large fonts, and
// last the small TimGM6mb that our install script brings.
std::vector<std::filesystem::path> DefaultSoundFontCandidates();

}  // namespace rollavox
