#include "windows/TransportLabel.h"

#include <QMouseEvent>

#include "windows/ClassicLook.h"

namespace rollavox {

TransportLabel::TransportLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    SetTextColor(kHighlightedTextWhite);
}

void TransportLabel::SetFontPixels(double pixels) {
    SetSerifFont(*this, pixels, Underline::Yes);
    adjustSize();
}

void TransportLabel::ResetColor() {
    SetTextColor(kHighlightedTextWhite);
}

void TransportLabel::SetTextColor(QRgb color) {
    color_ = color;
    QPalette colors = palette();
    colors.setColor(QPalette::Active, QPalette::WindowText, QColor(color));
    colors.setColor(QPalette::Inactive, QPalette::WindowText, QColor(color));
    colors.setColor(QPalette::Disabled, QPalette::WindowText, QColor(kGrayText));
    setPalette(colors);
}

// Accepted here, so the window underneath does not take it for a move over bare background.
void TransportLabel::mouseMoveEvent(QMouseEvent* event) {
    SetTextColor(kHoverRed);
    event->accept();
}

void TransportLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void TransportLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) {
        emit clicked();
    }
}

}  // namespace rollavox
