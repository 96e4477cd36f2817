/*
 * Mirrors a level on the bar, so level 100 is value 27.
 */
#include "settings/LevelBar.h"

namespace rollavox {

LevelBar::LevelBar(int level, QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
    setRange(0, kMax);
    setSingleStep(1);
    setPageStep(1);
    setFocusPolicy(Qt::StrongFocus);
    // Set before the connect, so the starting level emits no levelChanged.
    setValue(kMax - level);
    connect(this, &QScrollBar::valueChanged, this,
            [this](int value) { emit levelChanged(kMax - value); });
}

}  // namespace rollavox
