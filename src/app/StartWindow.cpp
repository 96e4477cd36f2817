/*
 * Builds a frameless grey window over the primary screen, places its labels by fractions of the
 * screen's size and turns mouse releases on two of them into signals. A QLabel has no click
 * signal, so AddLabel makes the window the event filter of each label, and eventFilter tells them
 * apart by comparing the watched object with start_ and exit_.
 */
#include "app/StartWindow.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>

namespace rollavox {

StartWindow::StartWindow(QWidget* parent) : QWidget(parent) {
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setAutoFillBackground(true);
    QPalette look = palette();
    look.setColor(QPalette::Window, QColor(192, 192, 192));
    setPalette(look);

    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    setGeometry(screen);
    QLabel* header = AddLabel(QStringLiteral("Rollavox"), QStringLiteral("#c000c0"), 36, false);
    header->move(int(0.24 * screen.width()), int(0.05 * screen.height()));
    start_ = AddLabel(QStringLiteral("START"), QStringLiteral("#00ff00"), 24, true);
    // On a 1920 by 1080 screen this is x 422, y 831, as int() drops the fraction.
    start_->move(int(0.22 * screen.width()), int(0.77 * screen.height()));
    exit_ = AddLabel(QStringLiteral("EXIT"), QStringLiteral("#ff0000"), 24, true);
    exit_->move(int(0.65 * screen.width()), int(0.77 * screen.height()));
}

QLabel* StartWindow::AddLabel(const QString& text, const QString& colour, double points,
                              bool underlined) {
    auto* label = new QLabel(text, this);
    label->setTextFormat(Qt::PlainText);
    QFont font(QStringLiteral("Liberation Serif"));
    // A fixed 96 pixels per inch keeps the size independent of the screen's own resolution: 24
    // points give 32 pixels.
    font.setPixelSize(qRound(points * 96.0 / 72.0));
    font.setBold(true);
    font.setUnderline(underlined);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(colour));
    label->adjustSize();
    label->installEventFilter(this);
    return label;
}

bool StartWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == start_) {
            emit startClicked();
            return true;
        }
        if (watched == exit_) {
            emit exitClicked();
            return true;
        }
    }
    // The header's events arrive here too but match neither label, so they pass through.
    return QWidget::eventFilter(watched, event);
}

bool StartWindow::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        emit activated();
    }
    return QWidget::event(event);
}

}  // namespace rollavox
