#pragma once

#include <array>

#include "sound/KeyTables.h"
#include "windows/ScreenScale.h"

namespace rollavox {

// The transport labels from left to right.
enum class TransportLabelId { Open, Pause, Play, Midi, Melody, Reset, Exit };
inline constexpr int kTransportLabelCount = 7;
inline constexpr int kBlackKeyCount = kKeyCount - kWhiteKeyCount;

// The 60 keys of an on-screen keyboard, spread over the width of a window.
struct KeyboardGeometry {
    std::array<Rect, kWhiteKeyCount> whiteKeys;  // key index 0..34
    std::array<Rect, kBlackKeyCount> blackKeys;  // key index 35..59
    double keySizeUnit = 0;                      // the height of a black key at rest
    double litBlackKeyShortening = 0;            // taken off a lit black key's lower end
};

// The keys spread over the area of a window, their top edge at topFraction of its height: the
// main window and the key map editor differ only there.
KeyboardGeometry LayOutKeyboard(const Rect& area, double topFraction);

// Where everything of the main window goes on a screen of width x height pixels: all of it in the
// screen's content area.
struct MainWindowGeometry : KeyboardGeometry {
    Rect lyricsBox;
    std::array<Point, kTransportLabelCount> labels;  // by TransportLabelId
    Rect leftBorder;
    Rect rightBorder;
    Rect topBorder;
    double lyricsFontPixels = 0;
    double labelFontPixels = 0;
    int caretSize = 0;  // the lyrics box's square caret
};

MainWindowGeometry LayOutMainWindow(double width, double height, double factor);

// The place of a key by key index, white or black.
const Rect& KeyRect(const KeyboardGeometry& geometry, int keyIndex);

// The white-key pitch position of a black key (35..59): it straddles white keys slot and slot + 1.
int BlackKeySlot(int keyIndex);

}  // namespace rollavox
