/*
 * Computes the start screen's geometry as plain numbers and touches no widget. Places are
 * fractions of the content area, so they follow the screen, while the two side boxes and the fonts
 * are fixed sizes multiplied by the caller's scale factor. The results stay fractional; rounding
 * to whole pixels is left to the caller.
 */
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

OpeningGeometry LayOutOpening(double screenWidth, double screenHeight, double factor) {
    OpeningGeometry g;
    g.content = ContentArea(screenWidth, screenHeight);
    const double x = g.content.left;
    const double y = g.content.top;
    const double w = g.content.width;
    const double h = g.content.height;
    const double photoWidth = kPhotoFraction * w;
    const double photoHeight = kPhotoFraction * h;
    // Half of what is left over on each side centres the photo: in an area 1000 wide it is 700
    // wide and starts 150 from the left edge.
    g.photo = {x + (w - photoWidth) / 2, y + (h - photoHeight) / 2, photoWidth, photoHeight};
    g.header = {x + 0.24 * w, y + 0.05 * h};
    g.start = {x + 0.22 * w, y + 0.77 * h};
    g.help = {x + 0.45 * w, y + 0.77 * h};
    g.exit = {x + 0.65 * w, y + 0.77 * h};
    g.moreSongs = ScaledBox(x + 0.001 * w, y + 0.47 * h, kMoreSongsWidth, kMoreSongsHeight, factor);
    g.orderForm = ScaledBox(x + 0.86 * w, y + 0.47 * h, kOrderFormWidth, kOrderFormHeight, factor);
    g.headerFontPixels = FontPixels(kHeaderPoints, factor);
    g.choiceFontPixels = FontPixels(kChoicePoints, factor);
    g.orderFontPixels = FontPixels(kOrderPoints, factor);
    return g;
}

}  // namespace rollavox
