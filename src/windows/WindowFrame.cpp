#include "windows/WindowFrame.h"

#include <QWidget>
#include <QWindow>

namespace rollavox {
namespace {

QMargins FrameMargins(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    return handle != nullptr ? handle->frameMargins() : QMargins();
}

}  // namespace

void SetFrameGeometry(QWidget& window, const QRect& frame) {
    // The border is known only once the window exists on the platform.
    window.winId();
    window.setGeometry(frame.marginsRemoved(FrameMargins(window)));
}

QSize OuterSize(const QWidget& window) {
    return window.size().grownBy(FrameMargins(window));
}

Qt::WindowFlags FullScreenWindowFlags() {
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
#ifdef Q_OS_WIN
    flags |= Qt::Tool;
#endif
    return flags;
}

Qt::WindowFlags FullScreenChildWindowFlags() {
    return FullScreenWindowFlags() | Qt::Dialog;
}

void KeepInFrontOf(QWidget& window, QWidget& owner) {
    // The link is between the platform windows, made here if they do not exist yet.
    window.winId();
    QWidget& ownerWindow = *owner.window();
    ownerWindow.winId();
    window.windowHandle()->setTransientParent(ownerWindow.windowHandle());
}

void ShowInFront(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
}

}  // namespace rollavox
