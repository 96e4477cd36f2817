#pragma once

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

namespace rollavox::testing {

// The label of a window that shows this text; a test failure and the first label when none does.
inline QLabel& FindLabel(const QWidget& window, const QString& text) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->text() == text) {
            return *label;
        }
    }
    ADD_FAILURE() << "no label " << text.toStdString();
    return *window.findChild<QLabel*>();
}

// A real click in the middle of the label, as the user makes it.
inline void ClickLabel(const QWidget& window, const QString& text) {
    QLabel& label = FindLabel(window, text);
    QTest::mouseClick(&label, Qt::LeftButton, {}, label.rect().center());
}

}  // namespace rollavox::testing
