#pragma once

#include <QPushButton>

namespace rollavox {

// A push button whose caption wraps onto further lines when it is wider than the button, as
// the small buttons of the key map editor need ("Scroll Lock", "Clear All This Key").
class CaptionButton final : public QPushButton {
  public:
    CaptionButton(const QString& caption, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace rollavox
