#pragma once

#include <QFont>
#include <QPalette>
#include <QRgb>

class QWidget;

namespace rollavox {

// Fixed classic colours, so the desktop's theme cannot change how the windows look.
inline constexpr QRgb kWindowWhite = qRgb(255, 255, 255);
inline constexpr QRgb kHighlightedTextWhite = qRgb(255, 255, 255);
inline constexpr QRgb kHighlightNavy = qRgb(0, 0, 128);
inline constexpr QRgb kGrayText = qRgb(128, 128, 128);
inline constexpr QRgb kButtonShadow = qRgb(128, 128, 128);
inline constexpr QRgb kButtonFace = qRgb(192, 192, 192);
inline constexpr QRgb kHoverRed = qRgb(255, 0, 0);
inline constexpr QRgb kBlack = qRgb(0, 0, 0);
// The face of a lit key of an on-screen keyboard.
inline constexpr QRgb kLitKey = kButtonShadow;

enum class Underline { No, Yes };

// The faces the windows were drawn with, by their metric stand-ins: Times New Roman, MS Sans
// Serif and the fixed-pitch system face; and a narrow sans for the settings window, whose
// captions and list columns were sized for the classic dialog face, narrow at its small size.
enum class Face { Serif, Sans, Mono, NarrowSans };

// The classic dialog text size, in points.
inline constexpr double kDialogFontPoints = 8;

struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// A face sized in pixels, fraction included, so that the desktop's DPI setting cannot push text
// out of a layout made in pixels.
void SetPixelFont(QWidget& widget, Face face, double pixels, FontStyle style);

// The face's stand-in alone, its size in points at a scale factor rounded to whole pixels: the
// settings windows' layouts were fitted to exactly that font at factor 1.
QFont WholePixelFont(Face face, double points, double factor = 1.0);

// Bold Times New Roman (or its metric twin) sized in pixels.
void SetSerifFont(QWidget& widget, double pixels, Underline underline);

// The widget's text colour, whatever its window's state; grey while disabled.
void SetTextColor(QWidget& widget, QRgb color);

// Black on white, selected text white on navy, whatever the window's state: a classic text box.
void UseClassicTextColors(QWidget& box);

// The widget's own background, drawn in a fixed colour.
void FillBackground(QWidget& widget, QRgb color);

// The classic system colours for a whole window rather than the desktop theme's: button face
// grey, black text, white boxes, navy selection, grey text while disabled.
QPalette ClassicPalette();

}  // namespace rollavox
