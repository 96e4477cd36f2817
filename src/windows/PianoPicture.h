#pragma once

#include <QRectF>

class QPainter;

namespace rollavox {

// The start screen's picture: an upright piano on black ground, drawn for a 330 x 308 box and
// stretched to the area given.
void DrawPiano(QPainter& painter, const QRectF& area);

}  // namespace rollavox
