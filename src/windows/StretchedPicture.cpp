/*
 * Draws the loaded picture scaled to the control's current size at each paint.
 */
#include "windows/StretchedPicture.h"

#include <QPainter>

namespace rollavox {

StretchedPicture::StretchedPicture(const QString& resource, QWidget* parent)
    : QWidget(parent), picture_(resource) {
    // Qt no longer clears the background first, so paintEvent must cover the whole control.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void StretchedPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(rect(), picture_);
}

}  // namespace rollavox
