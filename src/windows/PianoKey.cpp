#include "windows/PianoKey.h"

#include <QMouseEvent>
#include <QPainter>

#include "windows/ClassicLook.h"

namespace rollavox {

PianoKey::PianoKey(int keyIndex, QWidget* parent) : QWidget(parent), keyIndex_(keyIndex) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void PianoKey::Place(const Rect& rest, double litShortening) {
    rest_ = rest;
    litShortening_ = litShortening;
    ApplyPlace();
    show();
}

void PianoKey::SetLit(bool lit) {
    if (lit == lit_) {
        return;
    }
    lit_ = lit;
    if (isBlack()) {
        ApplyPlace();
    } else {
        update();
    }
}

void PianoKey::ApplyPlace() {
    Rect place = rest_;
    if (isBlack() && lit_) {
        place.height -= litShortening_;
    }
    const PixelRect pixels = ToPixels(place);
    setGeometry(pixels.left, pixels.top, pixels.width, pixels.height);
}

void PianoKey::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // A one-pixel border is lost among 60 keys on a large screen: the lit colour fills the
    // whole face, white key or black. Shadow grey shows on white, on black and in the gaps.
    if (lit_) {
        painter.fillRect(rect(), QColor(kLitKey));
        return;
    }
    painter.fillRect(rect(), QColor(isBlack() ? kBlack : kWindowWhite));
}

void PianoKey::mousePressEvent(QMouseEvent* event) {
    event->accept();
    emit pressed(keyIndex_);
}

void PianoKey::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    emit released(keyIndex_);
}

}  // namespace rollavox
