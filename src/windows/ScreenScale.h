#pragma once

namespace rollavox {

// How the sizes the windows were designed in, twips and points, become pixels on this screen.

inline constexpr int kTwipsPerPixel = 15;

// A place in pixels, fractional as a layout computes it.
struct Rect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
    bool operator==(const Rect&) const = default;
};

struct Point {
    double left = 0;
    double top = 0;
    bool operator==(const Point&) const = default;
};

// The same place in whole pixels: each edge rounded on its own, so neighbours keep their gaps.
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const PixelRect&) const = default;
};

PixelRect ToPixels(const Rect& rect);

// A length in twips, in pixels with its fraction.
constexpr double TwipsToPixels(double twips) {
    return twips / kTwipsPerPixel;
}

// A place in twips, in pixels with their fractions.
Rect TwipsToPixels(const Rect& twips);

// A length in twips, rounded to the nearest whole pixel, for the windows that were fitted to
// whole pixels.
int TwipsToWholePixels(int twips);

// A font size given in points, in pixels at a scale factor (96 pixels to the inch).
double FontPixels(double points, double factor);

// The one factor by which every window multiplies its sizes: the smaller of the screen's logical
// width / 640 and height / 480, so the designed 640 x 480 fits any screen and the four classic
// sizes get exactly 1, 1.25, 1.6 and 2. A screen that reports no size gets 1.
double ScreenScaleFactor(double screenWidthPixels, double screenHeightPixels);

// The part of a full-screen window that its designed 640 x 480 layout fills. A screen of 4:3 or
// narrower gives the whole screen, so the classic sizes keep every pixel (1280 x 1024 stretches a
// little, as it always did). A wider screen gives its full height and a 4:3 width, centred: the
// pictures and keys keep their proportions and the window's own colour fills both sides.
Rect ContentArea(double screenWidthPixels, double screenHeightPixels);

// Width and height in pixels of the lyrics box's square caret at a scale factor, rounded to the
// nearest whole pixel with halves going to the even neighbour.
int CaretSize(double factor);

}  // namespace rollavox
