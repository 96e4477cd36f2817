#include "windows/ScreenScale.h"

#include <cmath>

namespace rollavox {

double ScreenScaleFactor(long long screenWidthTwips) {
    switch (screenWidthTwips) {
        case 9600:
            return 1.0;
        case 12000:
            return 1.25;
        case 15360:
            return 1.6;
        case 19200:
            return 2.0;
        default:
            return 1.0;
    }
}

int CaretSize(double factor) {
    const double size = 22.0 * factor;
    const double below = std::floor(size);
    const double fraction = size - below;
    if (fraction == 0.5) {
        return static_cast<int>(std::fmod(below, 2.0) == 0.0 ? below : below + 1.0);
    }
    return static_cast<int>(std::lround(size));
}

}  // namespace rollavox
