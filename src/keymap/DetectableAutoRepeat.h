#pragma once

namespace rollavox {

// Asks the window system to repeat a held key as further presses alone, with no release in
// between. An X server by default sends each repeat as a release and a press; Qt can tell
// them from a real release only when the press is already queued, which under load it often
// is not, so a held chord would be struck again. Answers whether the window system now repeats
// so; elsewhere repeats come marked as such and nothing needs asking.
bool EnableDetectableAutoRepeat();

}  // namespace rollavox
