#pragma once

#include <memory>

#include "sound/tone/ToneDevice.h"

namespace rollavox::tone {

// The PC speaker when its event device is present and writable, otherwise the square wave
// through the sound card. Never null; ok() tells whether the square wave's card opened, and
// kind() which output it is.
std::unique_ptr<ToneDevice> OpenBestToneOut();

// Whether a tone output can be opened on this system: a writable PC speaker device or a sound
// card that opens. Makes no tone output and sounds nothing. Takes well under a millisecond
// while a tone output is open (SDL's audio is then already up). On its own it starts and
// stops SDL's audio, a few milliseconds, though SDL's ALSA backend can add up to 100 ms at
// the stop while it joins its device-watching thread: so the cheapest probe is to open the
// tone output first, or to take its ok() as the answer.
bool CanOpenToneOut();

}  // namespace rollavox::tone
