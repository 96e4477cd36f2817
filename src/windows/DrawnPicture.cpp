/*
 * Draws the vector picture once into a cached pixmap and paints from it. The cache is rebuilt
 * inside the paint event when it is missing or its logical size or pixel ratio no longer matches
 * the widget.
 */
#include "windows/DrawnPicture.h"

#include <QPaintEvent>
#include <QPainter>

namespace rollavox {

DrawnPicture::DrawnPicture(PictureDrawing drawing, QWidget* parent)
    : QWidget(parent), drawing_(drawing) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void DrawnPicture::paintEvent(QPaintEvent* event) {
    const qreal ratio = devicePixelRatioF();
    if (drawn_.isNull() || drawn_.deviceIndependentSize() != QSizeF(size()) ||
        drawn_.devicePixelRatio() != ratio) {
        drawn_ = QPixmap(size() * ratio);
        drawn_.setDevicePixelRatio(ratio);
        drawn_.fill(Qt::transparent);
        QPainter shapes(&drawn_);
        shapes.setRenderHint(QPainter::Antialiasing);
        drawing_(shapes, QRectF(rect()));
    }
    QPainter painter(this);
    const QRect dirty = event->rect();
    // The source rectangle is in device pixels: at ratio 2, a dirty 20 x 8 at (10, 5) is copied
    // from 40 x 16 at (20, 10).
    painter.drawPixmap(dirty, drawn_, QRectF(dirty.topLeft() * ratio, dirty.size() * ratio));
}

}  // namespace rollavox
