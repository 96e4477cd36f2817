#pragma once

#include <QObject>
#include <QWidget>
#include <functional>

#include "keymap/KeyboardInstrument.h"

namespace rollavox {

// Sees a window's keys before its controls do and plays them on the instrument, so Space,
// Enter and the arrows play rather than act on a focused control. Auto-repeat is ignored in
// both its halves; on X11 the server is asked to repeat without releases at all, since Qt
// cannot always tell a repeat's release from a real one. When the window stops being active,
// held keys are released, so no chord sounds on for ever and the next press of the key is
// heard.
class KeyPreview final : public QObject {
  public:
    KeyPreview(QWidget& window, KeyboardInstrument& instrument);
    // A window whose controls also take typing: keys play only while playsNow says so, and go
    // to the controls otherwise; the release of a key that is sounding still ends its notes.
    KeyPreview(QWidget& window, KeyboardInstrument& instrument, std::function<bool()> playsNow);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QWidget& window_;
    KeyboardInstrument& instrument_;
    std::function<bool()> playsNow_;
};

}  // namespace rollavox
