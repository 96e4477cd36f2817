#pragma once

#include <string>

namespace rollavox::bench {

// From a key pressed on the real program's main window to its note heard: the program runs on
// the X server of DISPLAY with a sound server of its own whose only output is a null sink, and
// the sink's sound is recorded. Prints the median and the 90th percentile of twenty presses;
// false when the median misses its target or nothing could be measured.
bool KeyToSoundFigures(const std::string& program, const std::string& song);

}  // namespace rollavox::bench
