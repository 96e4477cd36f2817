/*
 * Works out, in pixels, where the exit offer's window and the parts inside it go. The window's
 * frame comes from the screen's content area; the parts are then laid out from the outer and inner
 * sizes the window really got.
 */
#include "windows/AdLayout.h"

#include "windows/ScreenScale.h"

namespace rollavox {
namespace {

// 0.15 + 0.7 + 0.15 = 1, so the margins are equal: an area 1000 wide gives a frame 700 wide,
// starting 150 in.
constexpr double kFrameFraction = 0.7;
constexpr double kFrameOffset = 0.15;
constexpr double kLabelPoints = 14.25;
constexpr double kOfferPoints = 24;
constexpr double kOfferTextPoints = 9.75;

// Only left is in pixels already; the other three are twips.
Rect TwipBox(double left, double topTwips, double widthTwips, double heightTwips) {
    return {left, TwipsToPixels(topTwips), TwipsToPixels(widthTwips), TwipsToPixels(heightTwips)};
}

}  // namespace

Rect AdFrame(double screenWidth, double screenHeight) {
    const Rect area = ContentArea(screenWidth, screenHeight);
    return {area.left + kFrameOffset * area.width, area.top + kFrameOffset * area.height,
            kFrameFraction * area.width, kFrameFraction * area.height};
}

AdGeometry LayOutAd(double outerWidth, double innerWidth, double innerHeight, double factor) {
    AdGeometry g;
    g.order = TwipBox(0.65 * outerWidth, -15, 1050, 735);
    g.songs = TwipBox(0, 0, 900, 675);
    g.closer = TwipBox(0.85 * outerWidth, 135, 990, 540);
    g.offer = TwipBox(0.12 * outerWidth, 0, 3285 * factor, 690 * factor);
    // Starts where the heading ends and takes the height that remains, so a larger factor leaves
    // it less room.
    g.offerText = {0, g.offer.height, innerWidth, innerHeight - g.offer.height};
    g.labelFontPixels = FontPixels(kLabelPoints, 1.0);
    g.offerFontPixels = FontPixels(kOfferPoints, factor);
    g.offerTextFontPixels = FontPixels(kOfferTextPoints, factor);
    return g;
}

}  // namespace rollavox
