#pragma once

#include <cstdint>

namespace rollavox {

// The virtual-key code of a US keyboard for the key at a physical position, given as the
// XKB keycode that X11 and Wayland report (the Linux evdev code + 8); 0 for an unknown key.
// Mapping by position keeps a key map on the same keys on QWERTY, QWERTZ and AZERTY keyboards,
// and the keypad on its keys whatever the Num Lock state.
int VirtualKeyFromXkbKeycode(std::uint32_t keycode);

}  // namespace rollavox
