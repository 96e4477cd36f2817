#include "windows/DrawnPicture.h"

#include <QPainter>

namespace rollavox {

DrawnPicture::DrawnPicture(PictureDrawing drawing, QWidget* parent)
    : QWidget(parent), drawing_(drawing) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

void DrawnPicture::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    drawing_(painter, QRectF(rect()));
}

}  // namespace rollavox
