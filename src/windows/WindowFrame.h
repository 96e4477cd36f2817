#pragma once

#include <QRect>
#include <Qt>

class QWidget;

namespace rollavox {

// Places a top-level window so that its outer edge, title bar and border included, lies on
// `frame`, as far as the platform tells the border's size before the window is shown.
void SetFrameGeometry(QWidget& window, const QRect& frame);

// The window's outer size, border included.
QSize OuterSize(const QWidget& window);

// A borderless full-screen window. Qt keeps a window off the taskbar only as a tool window;
// outside Windows a window manager may refuse a tool window full screen, so there the window
// keeps its taskbar entry.
Qt::WindowFlags FullScreenWindowFlags();

}  // namespace rollavox
