/*
 * Converts stored sizes and screen sizes to pixels with functions that keep no state. The scale
 * factor and the content area both rest on a 4:3 design of 640 x 480, so layouts can combine them.
 */
#include "windows/ScreenScale.h"

#include <algorithm>
#include <cmath>

namespace rollavox {

// Rounds the edges, not the size, so rectangles that share an edge still meet: left 10.4 and width
// 10.4 give edges 10 and 21, a width of 11.
PixelRect ToPixels(const Rect& rect) {
    const long left = std::lround(rect.left);
    const long top = std::lround(rect.top);
    const long right = std::lround(rect.left + rect.width);
    const long bottom = std::lround(rect.top + rect.height);
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(right - left),
            static_cast<int>(bottom - top)};
}

Rect TwipsToPixels(const Rect& twips) {
    return {TwipsToPixels(twips.left), TwipsToPixels(twips.top), TwipsToPixels(twips.width),
            TwipsToPixels(twips.height)};
}

int TwipsToWholePixels(int twips) {
    return static_cast<int>(std::lround(TwipsToPixels(twips)));
}

double FontPixels(double points, double factor) {
    return points * 96.0 / 72.0 * factor;
}

double ScreenScaleFactor(double screenWidthPixels, double screenHeightPixels) {
    if (screenWidthPixels <= 0 || screenHeightPixels <= 0) {
        return 1.0;
    }
    // The smaller ratio lets the design fit both ways: 1920 x 1080 gives 2.25, not 3.
    return std::min(screenWidthPixels / 640.0, screenHeightPixels / 480.0);
}

Rect ContentArea(double screenWidthPixels, double screenHeightPixels) {
    const double designedWidth = screenHeightPixels * 4.0 / 3.0;
    if (screenWidthPixels <= designedWidth) {
        return {0, 0, screenWidthPixels, screenHeightPixels};
    }
    return {(screenWidthPixels - designedWidth) / 2, 0, designedWidth, screenHeightPixels};
}

int CaretSize(double factor) {
    const double size = 22.0 * factor;
    const double below = std::floor(size);
    const double fraction = size - below;
    // Exact halves go to the even number, where lround would go away from zero: 16.5 becomes 16
    // and 27.5 becomes 28.
    if (fraction == 0.5) {
        return static_cast<int>(std::fmod(below, 2.0) == 0.0 ? below : below + 1.0);
    }
    return static_cast<int>(std::lround(size));
}

}  // namespace rollavox
