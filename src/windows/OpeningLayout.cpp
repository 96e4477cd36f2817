#include "windows/OpeningLayout.h"

#include "windows/ScreenScale.h"

namespace rollavox {
namespace {

constexpr double kPhotoFraction = 0.7;
constexpr double kHeaderPoints = 36;
constexpr double kChoicePoints = 24;
constexpr double kOrderPoints = 15.75;

// Stored sizes in twips, made for a 640-pixel screen.
constexpr double kMoreSongsWidth = 1380;
constexpr double kMoreSongsHeight = 870;
constexpr double kOrderFormWidth = 1230;
constexpr double kOrderFormHeight = 930;

Rect ScaledBox(double left, double top, double widthTwips, double heightTwips, double factor) {
    return {left, top, TwipsToPixels(widthTwips) * factor, TwipsToPixels(heightTwips) * factor};
}

}  // namespace

OpeningGeometry LayOutOpening(double w, double h, double factor) {
    OpeningGeometry g;
    const double photoWidth = kPhotoFraction * w;
    const double photoHeight = kPhotoFraction * h;
    g.photo = {(w - photoWidth) / 2, (h - photoHeight) / 2, photoWidth, photoHeight};
    g.header = {0.24 * w, 0.05 * h};
    g.start = {0.22 * w, 0.77 * h};
    g.help = {0.45 * w, 0.77 * h};
    g.exit = {0.65 * w, 0.77 * h};
    g.moreSongs = ScaledBox(0.001 * w, 0.47 * h, kMoreSongsWidth, kMoreSongsHeight, factor);
    g.orderForm = ScaledBox(0.86 * w, 0.47 * h, kOrderFormWidth, kOrderFormHeight, factor);
    g.headerFontPixels = FontPixels(kHeaderPoints, factor);
    g.choiceFontPixels = FontPixels(kChoicePoints, factor);
    g.orderFontPixels = FontPixels(kOrderPoints, factor);
    return g;
}

}  // namespace rollavox
