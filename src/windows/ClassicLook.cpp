#include "windows/ClassicLook.h"

#include <QFont>
#include <QWidget>

namespace rollavox {

void SetSerifFont(QWidget& widget, double pixels, Underline underline) {
    QFont font = widget.font();
    font.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")});
    font.setBold(true);
    font.setUnderline(underline == Underline::Yes);
    // QFont takes whole pixels only; a point size at the widget's own DPI keeps the fraction.
    font.setPointSizeF(pixels * 72.0 / widget.logicalDpiY());
    widget.setFont(font);
}

}  // namespace rollavox
