#pragma once

#include "windows/MainWindowLayout.h"

namespace rollavox {

// The exit offer's window with its border, on a screen of width x height pixels: 0.7 of the
// screen's content area, centred on the screen.
Rect AdFrame(double screenWidth, double screenHeight);

// Inside the exit offer's window. The labels' lefts are fractions of the outer width and their
// tops are stored; only the "Special Offer" heading grows with the screen. The offer text fills
// the client area below the heading.
struct AdGeometry {
    Rect closer;
    Rect order;
    Rect songs;
    Rect offer;
    Rect offerText;
    double labelFontPixels = 0;  // Exit, Order Form, More Songs
    double offerFontPixels = 0;
    double offerTextFontPixels = 0;
};

AdGeometry LayOutAd(double outerWidth, double innerWidth, double innerHeight, double factor);

}  // namespace rollavox
