/*
 * Asks the X11 window manager to activate a window by sending a client message; in a build without
 * Qt's xcb support or the Xlib header, a stub that returns false takes its place.
 */
#include "app/UserActivation.h"

#include <QWidget>

#include "platform/QtX11Display.h"

#if QT_CONFIG(xcb) && __has_include(<X11/Xlib.h>)
// Last: Xlib's names would clash with Qt's.
#include <X11/Xlib.h>

namespace rollavox {

bool ActivateForUser(QWidget& window) {
    auto* display = static_cast<Display*>(QtX11Display());
    if (display == nullptr) {
        return false;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = static_cast<Window>(window.winId());
    event.xclient.message_type = XInternAtom(display, "_NET_ACTIVE_WINDOW", False);
    event.xclient.format = 32;
    constexpr long kFromPager = 2;  // the source a window manager always obeys
    event.xclient.data.l[0] = kFromPager;
    event.xclient.data.l[1] = CurrentTime;
    const Window root = DefaultRootWindow(display);
    // Sent to the root window with the masks window managers listen on. True means only that the
    // event was sent, not that the window became active.
    const bool sent = XSendEvent(display, root, False,
                                 SubstructureRedirectMask | SubstructureNotifyMask, &event) != 0;
    XFlush(display);
    return sent;
}

}  // namespace rollavox

#else

namespace rollavox {

bool ActivateForUser(QWidget& /*window*/) {
    return false;
}

}  // namespace rollavox

#endif
