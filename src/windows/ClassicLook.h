#pragma once

#include <QRgb>

class QWidget;

namespace rollavox {

// Fixed classic colours, so the desktop's theme cannot change how the windows look.
inline constexpr QRgb kWindowWhite = qRgb(255, 255, 255);
inline constexpr QRgb kHighlightedTextWhite = qRgb(255, 255, 255);
inline constexpr QRgb kHighlightNavy = qRgb(0, 0, 128);
inline constexpr QRgb kGrayText = qRgb(128, 128, 128);
inline constexpr QRgb kButtonShadow = qRgb(128, 128, 128);
inline constexpr QRgb kHoverRed = qRgb(255, 0, 0);
inline constexpr QRgb kBlack = qRgb(0, 0, 0);

enum class Underline { No, Yes };

// Bold Times New Roman (or its metric twin) sized in pixels, fraction included, so that the
// desktop's DPI setting cannot push text out of a layout made in pixels.
void SetSerifFont(QWidget& widget, double pixels, Underline underline);

}  // namespace rollavox
