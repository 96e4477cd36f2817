#pragma once

#include <QColor>
#include <QFont>
#include <QPalette>
#include <QRect>
#include <QString>

#include "windows/ScreenScale.h"

namespace rollavox {

// The settings windows are laid out in twips and are not scaled to the screen.

inline int TwipsToPixels(int twips) {
    return qRound(static_cast<double>(twips) / kTwipsPerPixel);
}

inline QRect TwipRect(int left, int top, int width, int height) {
    return {TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height)};
}

// Stand-ins for the classic dialog and serif faces. The classic dialog face is narrow at its
// small size: where captions and list columns were sized for it, the narrow face keeps them
// inside their designed widths.
inline const QString kDialogFontFamily = QStringLiteral("Liberation Sans");
inline const QString kNarrowDialogFontFamily = QStringLiteral("Liberation Sans Narrow");
inline const QString kSerifFontFamily = QStringLiteral("Liberation Serif");
inline constexpr double kDialogFontPoints = 8;

// Sized in pixels, so the desktop's DPI setting cannot break a twip layout.
inline QFont PixelFont(const QString& family, double points) {
    QFont font(family);
    font.setPixelSize(qRound(points * 96.0 / 72.0));
    return font;
}

// The classic system colours rather than the desktop theme's.
inline QPalette ClassicPalette() {
    QPalette palette;
    const QColor buttonFace(192, 192, 192);
    palette.setColor(QPalette::Window, buttonFace);
    palette.setColor(QPalette::Button, buttonFace);
    palette.setColor(QPalette::WindowText, Qt::black);
    palette.setColor(QPalette::ButtonText, Qt::black);
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, Qt::black);
    palette.setColor(QPalette::Highlight, QColor(0, 0, 128));
    palette.setColor(QPalette::HighlightedText, Qt::white);
    const QColor grayText(128, 128, 128);
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        palette.setColor(QPalette::Disabled, role, grayText);
    }
    return palette;
}

}  // namespace rollavox
