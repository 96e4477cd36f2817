#pragma once

#include <QRgb>

#include "windows/ClickLabel.h"

namespace rollavox {

// A clickable word of the transport row. It turns red when the pointer moves over it and keeps
// that colour until the window resets it; disabled, it is drawn grey and takes no clicks.
class TransportLabel final : public ClickLabel {
    Q_OBJECT

  public:
    TransportLabel(const QString& text, QWidget* parent);

    // The label sizes itself to its text in the new font.
    void SetFontPixels(double pixels);
    void ResetColor();
    QRgb textColor() const { return color_; }

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void SetColor(QRgb color);

    QRgb color_ = 0;
};

}  // namespace rollavox
