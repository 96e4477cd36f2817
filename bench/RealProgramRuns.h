#pragma once

#include <string>

namespace rollavox::bench {

// The real program on the X server of DISPLAY, each figure the median of three fresh runs:
// start to its first window viewable, memory five seconds after the start, and CPU while it
// waits at the start screen and at the main window; with the small SoundFont and, when
// present, the large one. Prints each figure beside its target; false when one misses.
bool RealProgramFigures(const std::string& program, const std::string& song);

}  // namespace rollavox::bench
