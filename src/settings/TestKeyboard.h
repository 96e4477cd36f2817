#pragma once

#include <QLabel>
#include <QWidget>
#include <array>

#include "settings/TestKeys.h"

namespace rollavox {

// The twelve test keys at their places scaled by the window's factor, the black ones lying over
// the white ones. A pressed
// key gets a border, and a black key sinks a little. Qt gives the release to the key that had
// the press, wherever the pointer has gone, so every note-on has its note-off.
class TestKeyboard final : public QWidget {
  public:
    TestKeyboard(TestKeys& keys, double factor, QWidget* parent);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void ShowPressed(int index, bool pressed);

    TestKeys& testKeys_;
    std::array<QLabel*, TestKeys::kCount> keys_{};
    // The black keys' height as laid out; a released key gets it back.
    int blackKeyHeight_ = 0;
    int pressedBlackKeyHeight_ = 0;
};

}  // namespace rollavox
