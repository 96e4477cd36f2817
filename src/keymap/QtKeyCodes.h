#pragma once

class QKeyEvent;

namespace rollavox {

// The US virtual-key code of a key event: by physical key when the platform reports a scan
// code, otherwise from Qt's key. 0 when the key has no code.
int VirtualKeyOf(const QKeyEvent& event);

}  // namespace rollavox
