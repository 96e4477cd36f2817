#pragma once

#include <array>
#include <string_view>

#include "windows/MainWindowLayout.h"

namespace rollavox {

// The key map editor is drawn for a 640 x 480 screen in twips. Its controls keep their design
// places and sizes times the screen scale factor; its piano spreads over the window's content area.

inline constexpr int kDesignScreenWidth = 640;
inline constexpr int kDesignScreenHeight = 480;
inline constexpr int kKeyButtonCount = 86;
inline constexpr int kEditorCommandCount = 6;

// The stand-ins for the classic caption faces.
enum class CaptionFace { Serif, Sans };

enum class EditorCommand {
    ExitKeyMap,
    RestoreDefault,
    Help,
    ClearAllKeys,
    ClearAllThisKey,
    ClearEntry
};

struct EditorControlPlace {
    std::string_view caption;
    Rect twips;  // scaled to the screen
    double fontPixels = 0;
    CaptionFace face = CaptionFace::Sans;
};

struct KeyButtonPlace {
    int code = 0;  // the virtual-key code the button selects
    EditorControlPlace control;
};

struct KeyMapGeometry {
    double factor = 1;
    std::array<KeyButtonPlace, kKeyButtonCount> keyButtons;        // row by row, left to right
    std::array<EditorControlPlace, kEditorCommandCount> commands;  // by EditorCommand
    EditorControlPlace selection;
    EditorControlPlace toneList;
    // Below the selection label, over the command buttons: the line that tells of a change
    // the key map file refused.
    EditorControlPlace notice;
    KeyboardGeometry keyboard;  // in pixels
};

// The editor on a screen of width x height pixels, all of it in the screen's content area.
KeyMapGeometry LayOutKeyMapEditor(int screenWidth, int screenHeight);

}  // namespace rollavox
