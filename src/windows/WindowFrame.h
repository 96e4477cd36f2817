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
// The same for a full-screen window opened from another one, which it stays in front of.
Qt::WindowFlags FullScreenChildWindowFlags();

// Makes `window` a child window of `owner`: the window manager keeps it in front of its owner
// and of everything the owner stays in front of, also when the owner is full screen and
// active. On X11 only dialogs and tool windows can stay in front of another window.
void KeepInFrontOf(QWidget& window, QWidget& owner);
// Shows the window, or brings it forward when it is open, and gives it the focus.
void ShowInFront(QWidget& window);

}  // namespace rollavox
