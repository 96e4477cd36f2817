#include "windows/TransportLabel.h"

#include <QMouseEvent>

#include "windows/ClassicLook.h"

namespace rollavox {

TransportLabel::TransportLabel(const QString& text, QWidget* parent) : ClickLabel(text, parent) {
    setMouseTracking(true);
    SetColor(kHighlightedTextWhite);
}

void TransportLabel::SetFontPixels(double pixels) {
    SetSerifFont(*this, pixels, Underline::Yes);
    adjustSize();
}

void TransportLabel::ResetColor() {
    SetColor(kHighlightedTextWhite);
}

void TransportLabel::SetColor(QRgb color) {
    color_ = color;
    SetTextColor(*this, color);
}

// Accepted here, so the window underneath does not take it for a move over bare background.
void TransportLabel::mouseMoveEvent(QMouseEvent* event) {
    SetColor(kHoverRed);
    event->accept();
}

}  // namespace rollavox
