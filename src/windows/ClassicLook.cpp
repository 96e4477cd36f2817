#include "windows/ClassicLook.h"

#include <QFont>
#include <QWidget>

namespace rollavox {
namespace {

QStringList Families(Face face) {
    switch (face) {
        case Face::Serif:
            return {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")};
        case Face::Sans:
            return {QStringLiteral("Liberation Sans"), QStringLiteral("Arial")};
        case Face::Mono:
            break;
    }
    return {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Liberation Mono")};
}

}  // namespace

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

void SetSerifFont(QWidget& widget, double pixels, Underline underline) {
    SetPixelFont(widget, Face::Serif, pixels,
                 {.bold = true, .underline = underline == Underline::Yes});
}

void SetTextColor(QWidget& widget, QRgb color) {
    QPalette colors = widget.palette();
    colors.setColor(QPalette::Active, QPalette::WindowText, QColor(color));
    colors.setColor(QPalette::Inactive, QPalette::WindowText, QColor(color));
    colors.setColor(QPalette::Disabled, QPalette::WindowText, QColor(kGrayText));
    widget.setPalette(colors);
}

void UseClassicTextColors(QWidget& box) {
    QPalette colors = box.palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colors.setColor(group, QPalette::Base, QColor(kWindowWhite));
        colors.setColor(group, QPalette::Text, QColor(kBlack));
        colors.setColor(group, QPalette::Highlight, QColor(kHighlightNavy));
        colors.setColor(group, QPalette::HighlightedText, QColor(kHighlightedTextWhite));
    }
    box.setPalette(colors);
}

void FillBackground(QWidget& widget, QRgb color) {
    widget.setAutoFillBackground(true);
    QPalette colors = widget.palette();
    colors.setColor(QPalette::Window, QColor(color));
    widget.setPalette(colors);
}

}  // namespace rollavox
