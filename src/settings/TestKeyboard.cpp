/*
 * Builds the twelve keys as child labels and turns mouse events on them into notes. The
 * constructor places the labels and puts this widget on each as event filter, so the labels need
 * no class of their own. The filter finds the key's index by its pointer, passes the press or
 * release to TestKeys, then has ShowPressed redraw the label.
 */
#include "settings/TestKeyboard.h"

#include <QEvent>
#include <algorithm>

#include "windows/WidgetPlace.h"

namespace rollavox {
namespace {

// Designed places in twips.
constexpr int kWhiteTop = 1995;
constexpr int kWhiteWidth = 465;
constexpr int kWhiteHeight = 2175;
constexpr int kBlackTop = 1980;
constexpr int kBlackWidth = 315;
constexpr int kBlackHeight = 1185;
constexpr int kBlackSink = 10;
constexpr std::array<int, TestKeys::kCount> kKeyLefts = {2790, 3120, 3285, 3630, 3780, 4275,
                                                         4590, 4770, 5085, 5265, 5595, 5760};
// A key's place in the window.
QRect KeyPlace(int index, double factor) {
    return TestKeys::IsBlack(index)
               ? TwipRect(kKeyLefts[index], kBlackTop, kBlackWidth, kBlackHeight, factor)
               : TwipRect(kKeyLefts[index], kWhiteTop, kWhiteWidth, kWhiteHeight, factor);
}

QRect BoardPlace(double factor) {
    QRect board;
    for (int index = 0; index < TestKeys::kCount; ++index) {
        board |= KeyPlace(index, factor);
    }
    return board;
}

}  // namespace

TestKeyboard::TestKeyboard(TestKeys& keys, double factor, QWidget* parent)
    : QWidget(parent), testKeys_(keys) {
    // The widget covers just the union of the key places. Those are in window coordinates, so each
    // label is moved back by the board's corner to become relative to this widget.
    const QRect board = BoardPlace(factor);
    setGeometry(board);
    // Key 1 is black, and its height serves for all five black keys.
    blackKeyHeight_ = KeyPlace(1, factor).height();
    // At least one pixel is taken off, so the sinking still shows when ten twips scale to less
    // than a pixel.
    pressedBlackKeyHeight_ = blackKeyHeight_ - std::max(1, TwipsToWholePixels(kBlackSink, factor));
    for (int index = 0; index < TestKeys::kCount; ++index) {
        auto* key = new QLabel(this);
        key->setObjectName(QStringLiteral("Key%1").arg(index));
        key->setGeometry(KeyPlace(index, factor).translated(-board.topLeft()));
        key->setAutoFillBackground(true);
        QPalette look = key->palette();
        look.setColor(QPalette::Window, TestKeys::IsBlack(index) ? Qt::black : Qt::white);
        key->setPalette(look);
        key->installEventFilter(this);
        keys_[index] = key;
    }
    // Labels stack in order of creation, so a later white key would cover its black neighbour: key
    // 1 reaches from 3120 to 3435, but key 2 already starts at 3285. Raising waits until all the
    // labels exist.
    for (int index = 0; index < TestKeys::kCount; ++index) {
        if (TestKeys::IsBlack(index)) {
            keys_[index]->raise();
        }
    }
}

bool TestKeyboard::eventFilter(QObject* watched, QEvent* event) {
    const auto found = std::find(keys_.begin(), keys_.end(), watched);
    if (found == keys_.end()) {
        return QWidget::eventFilter(watched, event);
    }
    const int index = static_cast<int>(found - keys_.begin());
    switch (event->type()) {
        // A quick second press arrives as a double click; it plays like any press.
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            testKeys_.Press(index);
            ShowPressed(index, true);
            return true;
        case QEvent::MouseButtonRelease:
            testKeys_.Release(index);
            ShowPressed(index, false);
            return true;
        default:
            return QWidget::eventFilter(watched, event);
    }
}

void TestKeyboard::ShowPressed(int index, bool pressed) {
    QLabel* key = keys_[index];
    key->setFrameStyle(pressed ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    if (TestKeys::IsBlack(index)) {
        key->resize(key->width(), pressed ? pressedBlackKeyHeight_ : blackKeyHeight_);
    }
}

}  // namespace rollavox
