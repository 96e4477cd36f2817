/*
 * Turns fractions of the content area into rectangles and points for the keys, lyrics box, labels
 * and borders. LayOutKeyboard computes the key part, which LayOutMainWindow fills in first before
 * adding the rest, and KeyRect looks a key up in the result.
 */
#include "windows/MainWindowLayout.h"

#include <algorithm>

namespace rollavox {
namespace {

constexpr int kFirstBlackKey = kWhiteKeyCount;

// Black keys after which the white-key pair has no black key between it.
constexpr std::array kKeysBeforeAGap = {37, 39, 42, 44, 47, 49, 52, 54, 57};

// Left edges as fractions of the width, in the order of TransportLabelId.
constexpr std::array<double, kTransportLabelCount> kLabelFractions = {0.03, 0.16, 0.31, 0.445,
                                                                      0.55, 0.74, 0.89};

constexpr double kKeysTopFraction = 0.7;
constexpr double kLyricsPoints = 14.25;
constexpr double kLabelPoints = 18.0;

}  // namespace

int BlackKeySlot(int keyIndex) {
    const auto gapsBefore = std::count_if(kKeysBeforeAGap.begin(), kKeysBeforeAGap.end(),
                                          [keyIndex](int gapAfter) { return gapAfter < keyIndex; });
    // Each gap passed skips one slot: key 35 gets slot 0, key 37 slot 2, key 38 slot 38 - 35 + 1 =
    // 4, and the last key, 59, slot 24 + 9 = 33, between white keys 33 and 34.
    return keyIndex - kFirstBlackKey + static_cast<int>(gapsBefore);
}

KeyboardGeometry LayOutKeyboard(const Rect& area, double topFraction) {
    KeyboardGeometry g;
    const double w = area.width;
    const double h = area.height;
    const double top = area.top + topFraction * h;
    for (int i = 0; i < kWhiteKeyCount; ++i) {
        // Keys are 0.025 wide at a pitch of 0.028, leaving 0.003 between them; the last starts at
        // 0.014 + 34 x 0.028 = 0.966 and ends at 0.991 of the width.
        g.whiteKeys[i] = {area.left + 0.014 * w + i * 0.028 * w, top, 0.025 * w, 0.2 * h};
    }
    for (int j = 0; j < kBlackKeyCount; ++j) {
        const int slot = BlackKeySlot(kFirstBlackKey + j);
        g.blackKeys[j] = {area.left + 0.0314 * w + slot * 0.028 * w, top, 0.017 * w, 0.1 * h};
    }
    g.keySizeUnit = 0.1 * h;
    g.litBlackKeyShortening = 0.005 * h;
    return g;
}

MainWindowGeometry LayOutMainWindow(double screenWidth, double screenHeight, double factor) {
    MainWindowGeometry g;
    const Rect area = ContentArea(screenWidth, screenHeight);
    // Assigns only the base part, leaving the other members to be set below.
    static_cast<KeyboardGeometry&>(g) = LayOutKeyboard(area, kKeysTopFraction);

    const double x = area.left;
    const double y = area.top;
    const double w = area.width;
    const double h = area.height;
    g.lyricsBox = {x + 0.05 * w, y + 0.06 * h, 0.9 * w, 0.45 * h};
    for (int i = 0; i < kTransportLabelCount; ++i) {
        g.labels[i] = {x + kLabelFractions[i] * w, y + 0.55 * h};
    }
    // The side strips start at a fraction of the width: level with the lyrics box on 4:3 only.
    g.leftBorder = {x, y + 0.045 * w, 0.05 * w, 0.45 * h};
    // On a 1600 x 1200 area both 0.045 w and 0.06 h are 72, which is where the strips and the
    // lyrics box line up.
    g.rightBorder = {x + 0.95 * w, y + 0.045 * w, 0.05 * w, 0.45 * h};
    g.topBorder = {x, y, w, 0.06 * h};

    g.lyricsFontPixels = FontPixels(kLyricsPoints, factor);
    g.labelFontPixels = FontPixels(kLabelPoints, factor);
    g.caretSize = CaretSize(factor);
    return g;
}

// The index must be 0 to 59, as nothing checks it; the reference points into the geometry passed
// in and lasts only as long as that does.
const Rect& KeyRect(const KeyboardGeometry& geometry, int keyIndex) {
    return keyIndex < kWhiteKeyCount ? geometry.whiteKeys[keyIndex]
                                     : geometry.blackKeys[keyIndex - kFirstBlackKey];
}

}  // namespace rollavox
