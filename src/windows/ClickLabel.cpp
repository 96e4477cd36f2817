/*
 * Turns a left press followed by a left release inside the label into one clicked signal. Both
 * events are accepted, so they don't pass on to the parent.
 */
#include "windows/ClickLabel.h"

#include <QMouseEvent>

#include "windows/ClassicLook.h"

namespace rollavox {

ClickLabel::ClickLabel(const QString& text, QWidget* parent) : QLabel(parent) {
    setTextFormat(Qt::PlainText);
    setText(text);
    setFocusPolicy(Qt::NoFocus);
}

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    // The label still gets the release when the mouse was dragged off it, hence the test of the
    // position.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) {
        emit clicked();
    }
}

ClickLabel* MakeColouredLabel(const QString& text, QRgb color, QWidget* parent) {
    auto* label = new ClickLabel(text, parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    SetTextColor(*label, color);
    return label;
}

}  // namespace rollavox
