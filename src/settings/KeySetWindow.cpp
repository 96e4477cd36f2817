#include "settings/KeySetWindow.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QScreen>

#include "windows/ClassicLook.h"
#include "windows/WidgetPlace.h"

namespace rollavox {

KeySetWindow::KeySetWindow(PlaybackState& state, SongRoll& roll, QWidget* parent)
    : QWidget(parent), transposition_(state, roll, *this) {
    setWindowTitle(QStringLiteral("Transpose key up or down by half steps."));
    // A dialog, so it can stay in front of the settings window that opens it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setPalette(ClassicPalette());
    setAutoFillBackground(true);
    // The window's size follows the screen's; its controls keep their designed places, scaled
    // as every window is.
    const double factor = ScreenFactorOf(*this);
    setFont(WholePixelFont(Face::Sans, kDialogFontPoints, factor));

    oldKey_ = new QLabel(this);
    oldKey_->setObjectName(QStringLiteral("OldKey"));
    oldKey_->setTextFormat(Qt::PlainText);  // the key name comes from the roll
    oldKey_->setFont(WholePixelFont(Face::Serif, 12, factor));
    oldKey_->setGeometry(TwipRect(630, 165, 4005, 450, factor));

    auto* scale = new QLabel(
        QStringLiteral("-6    -5    -4    -3   -2    -1     0     1     2     3     4     5     6"),
        this);
    scale->setObjectName(QStringLiteral("KeyScale"));
    scale->setAlignment(Qt::AlignCenter);
    scale->setGeometry(TwipRect(690, 900, 4275, 345, factor));

    keyScroll_ = new QScrollBar(Qt::Horizontal, this);
    keyScroll_->setObjectName(QStringLiteral("KeyScroll"));
    keyScroll_->setRange(Transposition::kLowest, Transposition::kHighest);
    keyScroll_->setPageStep(1);
    // Right and wheel-up move towards +6, and the bar takes the focus like the buttons.
    keyScroll_->setInvertedControls(false);
    keyScroll_->setFocusPolicy(Qt::StrongFocus);
    keyScroll_->setValue(0);
    keyScroll_->setGeometry(TwipRect(675, 1350, 4365, 600, factor));
    connect(keyScroll_, &QScrollBar::valueChanged, this,
            [this](int value) { transposition_.MoveBar(value); });

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("KeyOk"));
    ok->setGeometry(TwipRect(1320, 2205, 900, 420, factor));
    connect(ok, &QPushButton::clicked, this, [this] {
        transposition_.Ok();
        hide();
    });

    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("KeyCancel"));
    cancel->setGeometry(TwipRect(3435, 2205, 930, 420, factor));
    connect(cancel, &QPushButton::clicked, this, [this] {
        transposition_.Cancel();
        hide();
    });
}

void KeySetWindow::setVisible(bool visible) {
    if (visible && !isVisible()) {
        if (!placed_) {
            PlaceOnScreen();
            placed_ = true;
        }
        transposition_.Shown();
    }
    QWidget::setVisible(visible);
}

void KeySetWindow::PlaceOnScreen() {
    const QRect screen = this->screen()->geometry();
    setFixedSize(qRound(0.6 * screen.width()), qRound(0.5 * screen.height()));
    move(screen.x() + qRound(0.2 * screen.width()), screen.y() + qRound(0.1 * screen.height()));
}

void KeySetWindow::closeEvent(QCloseEvent* event) {
    // The shift stays; only the place is taken anew next time.
    placed_ = false;
    QWidget::closeEvent(event);
}

void KeySetWindow::ShowOriginalKey(const std::string& text) {
    oldKey_->setText(QString::fromStdString(text));
}

void KeySetWindow::ShowBar(int value) {
    const QSignalBlocker quiet(keyScroll_);
    keyScroll_->setValue(value);
}

}  // namespace rollavox
