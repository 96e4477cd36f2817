#pragma once

#include <QRect>

class QWidget;

namespace rollavox {

// Places a top-level window so that its outer edge, title bar and border included, lies on
// `frame`, as far as the platform tells the border's size before the window is shown.
void SetFrameGeometry(QWidget& window, const QRect& frame);

// The window's outer size, border included.
QSize OuterSize(const QWidget& window);

}  // namespace rollavox
