#include "keymap/DetectableAutoRepeat.h"

#include <QGuiApplication>

#include "platform/QtX11Display.h"

#if QT_CONFIG(xcb) && __has_include(<X11/XKBlib.h>)
// Last: Xlib's names would clash with Qt's.
#include <X11/XKBlib.h>

namespace rollavox {

bool EnableDetectableAutoRepeat() {
    auto* display = static_cast<Display*>(QtX11Display());
    if (display == nullptr) {
        return false;
    }
    // The setting belongs to this client's connection, which Qt's Xlib display shares.
    Bool supported = False;
    return XkbSetDetectableAutoRepeat(display, True, &supported) == True && supported == True;
}

}  // namespace rollavox

#else

namespace rollavox {

bool EnableDetectableAutoRepeat() {
    return false;
}

}  // namespace rollavox

#endif
