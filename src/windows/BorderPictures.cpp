#include "windows/BorderPictures.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

namespace rollavox {
namespace {

constexpr QColor kGroundEdge(10, 8, 26);
constexpr QColor kGroundMiddle(30, 24, 62);
constexpr QColor kLine(236, 214, 150);

// Across the strip, as parts of its breadth.
constexpr double kAmplitude = 2.6 / 11;
constexpr double kThickness = 1.4 / 11;
// Along the strip: the side strips carry 8 waves, the top one 21.5, one every 29 design pixels.
constexpr double kSideWaves = 232.0 / 29;
constexpr double kTopWaves = 623.0 / 29;

// A strip lying along the x axis, `length` long and `breadth` high, from the origin.
void DrawStrip(QPainter& painter, double length, double breadth, double waves) {
    // Darker towards both long edges, so the strip reads as a frame.
    QLinearGradient ground(0, 0, 0, breadth);
    ground.setColorAt(0, kGroundEdge);
    ground.setColorAt(0.5, kGroundMiddle);
    ground.setColorAt(1, kGroundEdge);
    painter.fillRect(QRectF(0, 0, length, breadth), ground);

    const double wavelength = length / waves;
    const double step = std::max(0.5, wavelength / 24);
    QPainterPath wave;
    for (double along = 0; along <= length + step; along += step) {
        const double across = breadth / 2 + kAmplitude * breadth *
                                                std::sin(2 * std::numbers::pi * along / wavelength);
        if (along == 0) {
            wave.moveTo(along, across);
        } else {
            wave.lineTo(along, across);
        }
    }
    painter.setPen(QPen(kLine, std::max(1.0, kThickness * breadth)));
    painter.drawPath(wave);
}

}  // namespace

void DrawSideBorder(QPainter& painter, const QRectF& area) {
    painter.save();
    painter.setClipRect(area);
    // Turned a quarter: the strip's length runs down the area.
    painter.translate(area.right(), area.top());
    painter.rotate(90);
    DrawStrip(painter, area.height(), area.width(), kSideWaves);
    painter.restore();
}

void DrawTopBorder(QPainter& painter, const QRectF& area) {
    painter.save();
    painter.setClipRect(area);
    painter.translate(area.topLeft());
    DrawStrip(painter, area.width(), area.height(), kTopWaves);
    painter.restore();
}

}  // namespace rollavox
