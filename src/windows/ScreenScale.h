#pragma once

namespace rollavox {

// The one factor by which every window multiplies its font sizes: chosen by the screen width in
// twips (logical pixels x 15), compared exactly, 1 for any width it does not know.
double ScreenScaleFactor(long long screenWidthTwips);

// Width and height in pixels of the lyrics box's square caret at a scale factor, rounded to the
// nearest whole pixel with halves going to the even neighbour.
int CaretSize(double factor);

inline constexpr int kTwipsPerPixel = 15;

// The factor for a screen measured in pixels, as the windows know it.
inline double ScreenScaleFactorForPixels(int screenWidthPixels) {
    return ScreenScaleFactor(static_cast<long long>(screenWidthPixels) * kTwipsPerPixel);
}

}  // namespace rollavox
