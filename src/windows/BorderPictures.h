#pragma once

#include <QRectF>

class QPainter;

namespace rollavox {

// The main window's frame pieces: a dark strip with a wavy light line along it. The strip beside
// the lyrics box runs down, the one above it across.
void DrawSideBorder(QPainter& painter, const QRectF& area);
void DrawTopBorder(QPainter& painter, const QRectF& area);

}  // namespace rollavox
