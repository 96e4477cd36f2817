/*
 * Catches key events across the whole application, picks out those sent to widgets of one window
 * and plays them before a focused control can act on them. Each becomes a virtual-key code that is
 * pressed or released on the instrument, unless playing is off and that key is not sounding.
 */
#include "keymap/KeyPreview.h"

#include <QCoreApplication>
#include <QKeyEvent>

#include "keymap/DetectableAutoRepeat.h"
#include "keymap/QtKeyCodes.h"

namespace rollavox {

KeyPreview::KeyPreview(QWidget& window, KeyboardInstrument& instrument)
    : KeyPreview(window, instrument, [] { return true; }) {}

KeyPreview::KeyPreview(QWidget& window, KeyboardInstrument& instrument,
                       std::function<bool()> playsNow)
    : QObject(&window), window_(window), instrument_(instrument), playsNow_(std::move(playsNow)) {
    // Keys go to the focused control, so the window's own filter would not see them.
    QCoreApplication::instance()->installEventFilter(this);
    EnableDetectableAutoRepeat();
}

bool KeyPreview::eventFilter(QObject* watched, QEvent* event) {
    const auto* widget = qobject_cast<const QWidget*>(watched);
    if (widget == nullptr || widget->window() != &window_) {
        return false;
    }
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto& key = static_cast<const QKeyEvent&>(*event);
            const int code = VirtualKeyOf(key);
            if (!playsNow_() && !instrument_.Holds(code)) {
                return false;
            }
            if (!key.isAutoRepeat()) {
                if (event->type() == QEvent::KeyPress) {
                    instrument_.KeyDown(code);
                } else {
                    instrument_.KeyUp(code);
                }
            }
            // Repeats are consumed too, or a held Space would keep clicking the focused button.
            return true;
        }
        case QEvent::WindowDeactivate:
            // Child widgets can get this event as well; the window's own is enough to release
            // every key once.
            if (watched == &window_) {
                instrument_.ReleaseAllHeld();
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace rollavox
