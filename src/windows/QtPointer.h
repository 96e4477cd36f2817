#pragma once

#include <QWidget>

#include "windows/PointerShape.h"

namespace rollavox {

// The hourglass is Qt's wait pointer; the arrow with hourglass its busy pointer.
inline void ApplyPointer(QWidget& widget, PointerShape shape) {
    switch (shape) {
        case PointerShape::Default:
            widget.unsetCursor();
            return;
        case PointerShape::Hourglass:
            widget.setCursor(Qt::WaitCursor);
            return;
        case PointerShape::ArrowWithHourglass:
            widget.setCursor(Qt::BusyCursor);
            return;
    }
}

}  // namespace rollavox
