/*
 * Filters events until some QWindow is truly exposed, then removes itself and signals once.
 */
#include "app/FirstExposure.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWindow>

namespace rollavox {

bool FirstExposure::eventFilter(QObject* watched, QEvent* event) {
    if (!seen_ && event->type() == QEvent::Expose) {
        const auto* window = qobject_cast<QWindow*>(watched);
        // An Expose event also comes when a window is hidden.
        if (window != nullptr && window->isExposed()) {
            seen_ = true;
            QCoreApplication::instance()->removeEventFilter(this);
            emit happened();
        }
    }
    return false;
}

}  // namespace rollavox
