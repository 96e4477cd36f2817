#pragma once

#include <QPixmap>
#include <QWidget>

class QPainter;

namespace rollavox {

// Draws a picture into the area given, at whatever size it is shown.
using PictureDrawing = void (*)(QPainter& painter, const QRectF& area);

// A picture drawn in vector shapes over the whole control: sharp at any size and at any device
// pixel ratio, where a stored bitmap would blur when stretched. The shapes are drawn once per
// size into device pixels and painted from there, so that a small animation over the picture
// (the start screen's cursor) repaints only its own few pixels.
class DrawnPicture final : public QWidget {
    Q_OBJECT

  public:
    DrawnPicture(PictureDrawing drawing, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    PictureDrawing drawing_;
    QPixmap drawn_;
};

}  // namespace rollavox
