#pragma once

#include "windows/MainWindowLayout.h"

namespace rollavox {

// Where everything of the start screen goes on a screen of width x height pixels, all of it in
// the screen's content area. Labels that
// size themselves to their text have only a place; MORE SONGS and ORDER FORM keep their stored
// sizes, scaled.
struct OpeningGeometry {
    Rect content;  // the cursor trail crosses this area
    Rect photo;
    Point header;
    Point start;
    Point help;
    Point exit;
    Rect moreSongs;
    Rect orderForm;
    double headerFontPixels = 0;
    double choiceFontPixels = 0;  // START, HELP, EXIT
    double orderFontPixels = 0;   // MORE SONGS, ORDER FORM
};

OpeningGeometry LayOutOpening(double width, double height, double factor);

}  // namespace rollavox
