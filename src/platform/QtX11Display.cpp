/*
 * Asks Qt's native interface for its X11 connection; the application object is checked first,
 * since the query goes through it.
 */
#include "platform/QtX11Display.h"

#include <QGuiApplication>

namespace rollavox {

void* QtX11Display() {
#if QT_CONFIG(xcb)
    const auto* x11 = qGuiApp != nullptr
                          ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
                          : nullptr;
    return x11 != nullptr ? static_cast<void*>(x11->display()) : nullptr;
#else
    return nullptr;
#endif
}

}  // namespace rollavox
