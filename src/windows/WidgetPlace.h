#pragma once

#include <QPoint>
#include <QRect>
#include <QScreen>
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

// A place in twips on a window scaled by factor, each edge rounded to the nearest pixel as
// the main window's layout rounds; at factor 1 the same as TwipRect.
inline QRect TwipRect(int left, int top, int width, int height, double factor) {
    const double perTwip = factor / kTwipsPerPixel;
    const PixelRect pixels =
        ToPixels({left * perTwip, top * perTwip, width * perTwip, height * perTwip});
    return {pixels.left, pixels.top, pixels.width, pixels.height};
}

// A length in twips on a window scaled by factor, to the nearest pixel.
inline int TwipsToWholePixels(int twips, double factor) {
    return static_cast<int>(std::lround(twips * factor / kTwipsPerPixel));
}

// The scale factor of the screen the widget is on, by its logical size.
inline double ScreenFactorOf(const QWidget& widget) {
    const QSize size = widget.screen()->size();
    return ScreenScaleFactor(size.width(), size.height());
}

}  // namespace rollavox
