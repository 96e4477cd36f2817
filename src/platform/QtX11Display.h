#pragma once

namespace rollavox {

// The Xlib display of Qt's own connection to the X server, as an untyped pointer so that the
// includers need not see Xlib's names, which clash with Qt's; null when the program does not
// run on X11 (Wayland, offscreen) or has no application object yet.
void* QtX11Display();

}  // namespace rollavox
