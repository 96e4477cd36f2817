#pragma once

#include <QPoint>
#include <QRect>
#include <QWidget>
#include <cmath>

#include "windows/MainWindowLayout.h"

namespace rollavox {

// A control on the place a layout computed, each edge rounded to the nearest pixel.
inline void SetPlace(QWidget& widget, const Rect& place) {
    const PixelRect pixels = ToPixels(place);
    widget.setGeometry(pixels.left, pixels.top, pixels.width, pixels.height);
}

inline QPoint NearestPixel(const Point& place) {
    return {static_cast<int>(std::lround(place.left)), static_cast<int>(std::lround(place.top))};
}

// A place in twips on a window that is not scaled to the screen, each value rounded to whole
// pixels on its own, as such windows were fitted.
inline QRect TwipRect(int left, int top, int width, int height) {
    return {TwipsToWholePixels(left), TwipsToWholePixels(top), TwipsToWholePixels(width),
            TwipsToWholePixels(height)};
}

}  // namespace rollavox
