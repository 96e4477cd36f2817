#pragma once

#include <QWidget>

class QPainter;

namespace rollavox {

// Draws a picture into the area given, at whatever size it is shown.
using PictureDrawing = void (*)(QPainter& painter, const QRectF& area);

// A picture drawn in vector shapes over the whole control each time it is painted: sharp at any
// size and at any device pixel ratio, where a stored bitmap would blur when stretched.
class DrawnPicture final : public QWidget {
    Q_OBJECT

  public:
    DrawnPicture(PictureDrawing drawing, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    PictureDrawing drawing_;
};

}  // namespace rollavox
