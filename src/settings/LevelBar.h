#pragma once

#include <QScrollBar>

namespace rollavox {

// A vertical scroll bar for a level 0..127 with 127 at the top: up, the top arrow and the wheel
// turned up all raise the level. A plain bar upside down, so every part of it moves the thumb
// the way it points.
class LevelBar final : public QScrollBar {
    Q_OBJECT

  public:
    static constexpr int kMax = 127;

    explicit LevelBar(int level, QWidget* parent = nullptr);

    int level() const { return kMax - value(); }
    // Moves the thumb; reports the level only when it changed.
    void setLevel(int level) { setValue(kMax - level); }

  signals:
    void levelChanged(int level);
};

}  // namespace rollavox
