/*
 * Gives widgets their fixed fonts and colours. SetPixelFont and the colour setters copy the
 * widget's own font or palette, change a few entries and put it back, so whatever they don't name
 * is kept. ClassicPalette and WholePixelFont start afresh and leave it to the caller to apply the
 * result.
 */
#include "windows/ClassicLook.h"

#include <QWidget>
#include <cmath>

#include "windows/ScreenScale.h"

namespace rollavox {
namespace {

// The installed face that stands in for each classic one.
QString StandIn(Face face) {
    switch (face) {
        case Face::Serif:
            return QStringLiteral("Liberation Serif");
        case Face::Sans:
            return QStringLiteral("Liberation Sans");
        case Face::NarrowSans:
            return QStringLiteral("Liberation Sans Narrow");
        case Face::Mono:
            break;
    }
    return QStringLiteral("DejaVu Sans Mono");
}

QStringList Families(Face face) {
    switch (face) {
        case Face::Serif:
            // The classic face itself where it is installed.
            return {QStringLiteral("Times New Roman"), StandIn(face)};
        case Face::Sans:
            return {StandIn(face), QStringLiteral("Arial")};
        case Face::NarrowSans:
            return {StandIn(face)};
        case Face::Mono:
            break;
    }
    return {StandIn(face), QStringLiteral("Liberation Mono")};
}

}  // namespace

// 16 pixels come to 12 points at 96 DPI and 9.6 at 120, the same height on screen. The DPI is read
// at the call, so a later change of it needs another call.
void SetPixelFont(QWidget& widget, Face face, double pixels, FontStyle style) {
    QFont font = widget.font();
    font.setFamilies(Families(face));
    if (face == Face::Mono) {
        // Where neither stand-in is installed, any fixed-pitch face keeps the columns.
        font.setStyleHint(QFont::Monospace);
        font.setFixedPitch(true);
    }
    font.setBold(style.bold);
    font.setItalic(style.italic);
    font.setUnderline(style.underline);
    // QFont takes whole pixels only; a point size at the widget's own DPI keeps the fraction.
    font.setPointSizeF(pixels * 72.0 / widget.logicalDpiY());
    widget.setFont(font);
}

// No fallback families are listed here, unlike in SetPixelFont. Halves round away from zero, so
// 10.5 pixels become 11.
QFont WholePixelFont(Face face, double points, double factor) {
    QFont font(StandIn(face));
    font.setPixelSize(static_cast<int>(std::lround(FontPixels(points, factor))));
    return font;
}

void SetSerifFont(QWidget& widget, double pixels, Underline underline) {
    SetPixelFont(widget, Face::Serif, pixels,
                 {.bold = true, .underline = underline == Underline::Yes});
}

void SetTextColor(QWidget& widget, QRgb color) {
    QPalette colors = widget.palette();
    // Active and Inactive get the same colour, so the text doesn't change when its window loses
    // the focus.
    colors.setColor(QPalette::Active, QPalette::WindowText, QColor(color));
    colors.setColor(QPalette::Inactive, QPalette::WindowText, QColor(color));
    colors.setColor(QPalette::Disabled, QPalette::WindowText, QColor(kGrayText));
    widget.setPalette(colors);
}

void UseClassicTextColors(QWidget& box) {
    QPalette colors = box.palette();
    // Disabled is included, so a disabled box stays black on white, unlike text coloured by
    // SetTextColor.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colors.setColor(group, QPalette::Base, QColor(kWindowWhite));
        colors.setColor(group, QPalette::Text, QColor(kBlack));
        colors.setColor(group, QPalette::Highlight, QColor(kHighlightNavy));
        colors.setColor(group, QPalette::HighlightedText, QColor(kHighlightedTextWhite));
    }
    box.setPalette(colors);
}

void FillBackground(QWidget& widget, QRgb color) {
    // Without this a child widget leaves its background unpainted and its parent shows through.
    widget.setAutoFillBackground(true);
    QPalette colors = widget.palette();
    colors.setColor(QPalette::Window, QColor(color));
    widget.setPalette(colors);
}

QPalette ClassicPalette() {
    QPalette palette;
    palette.setColor(QPalette::Window, QColor(kButtonFace));
    palette.setColor(QPalette::Button, QColor(kButtonFace));
    palette.setColor(QPalette::WindowText, QColor(kBlack));
    palette.setColor(QPalette::ButtonText, QColor(kBlack));
    palette.setColor(QPalette::Base, QColor(kWindowWhite));
    palette.setColor(QPalette::Text, QColor(kBlack));
    palette.setColor(QPalette::Highlight, QColor(kHighlightNavy));
    palette.setColor(QPalette::HighlightedText, QColor(kHighlightedTextWhite));
    // Setting a role without a group sets it for all groups, so the disabled greys must come after
    // the blacks above or be overwritten.
    for (const auto role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text}) {
        palette.setColor(QPalette::Disabled, role, QColor(kGrayText));
    }
    return palette;
}

}  // namespace rollavox
