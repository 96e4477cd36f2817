#pragma once

#include <QLabel>
#include <QRgb>

namespace rollavox {

// A word that acts when clicked: pressed and released with the left button over it. It shows
// plain text only, never takes the focus and, disabled, takes no clicks.
class ClickLabel : public QLabel {
    Q_OBJECT

  public:
    ClickLabel(const QString& text, QWidget* parent);

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    bool pressed_ = false;
};

// A clickable word in a fixed colour, centred in its box, as the start screen and the exit offer
// show them.
ClickLabel* MakeColouredLabel(const QString& text, QRgb color, QWidget* parent);

}  // namespace rollavox
