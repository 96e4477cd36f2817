/*
 * Acts on the running program through its widgets, found by the text they show or by object name,
 * so that a click, choice, drag or selection reaches only what is on screen. Each of these calls
 * searches the visible top-level windows afresh and reports a missing target as false, leaving it
 * to the test to fail. The answer to an input box works the other way round: it is left waiting
 * before the box opens.
 */
#include "app/ProgramDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include "windows/LyricsBox.h"

namespace rollavox::testing {
namespace {

// The widgets of this kind in the program's visible windows.
template <typename Widget>
QList<Widget*> Shown() {
    QList<Widget*> shown;
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) {
            continue;
        }
        for (Widget* widget : window->findChildren<Widget*>()) {
            if (widget->isVisible()) {
                shown.push_back(widget);
            }
        }
    }
    return shown;
}

// Labels are searched before buttons and the first match wins; an empty window title accepts any
// window. Whether the widget is enabled is left to ClickIn.
QWidget* ShowingText(const QString& text, const QString& window = {}) {
    const auto matches = [&](const QWidget* widget, const QString& shown) {
        return shown == text && (window.isEmpty() || widget->window()->windowTitle() == window);
    };
    for (QLabel* label : Shown<QLabel>()) {
        if (matches(label, label->text())) {
            return label;
        }
    }
    for (QAbstractButton* button : Shown<QAbstractButton>()) {
        if (matches(button, button->text())) {
            return button;
        }
    }
    return nullptr;
}

// Searches depth first, comparing an item's own text before entering its submenu, so the title of
// a submenu can be found too.
QAction* MenuItem(const QList<QAction*>& actions, const QString& text) {
    for (QAction* action : actions) {
        if (action->text() == text) {
            return action;
        }
        if (QMenu* menu = action->menu()) {
            // As the user opens it, so that a menu filled on opening is filled.
            emit menu->aboutToShow();
            if (QAction* found = MenuItem(menu->actions(), text)) {
                return found;
            }
        }
    }
    return nullptr;
}

// QTextCursor::selectedText separates paragraphs with U+2029 where toPlainText gives a newline;
// this brings both readings to the same form.
std::string WithLineEnds(QString text) {
    return text.replace(QChar::ParagraphSeparator, QLatin1Char('\n')).toStdString();
}

}  // namespace

bool ProgramDriver::Click(const QString& text) {
    return ClickIn({}, text);
}

bool ProgramDriver::ClickIn(const QString& window, const QString& text) {
    QWidget* widget = ShowingText(text, window);
    if (widget == nullptr || !widget->isEnabled()) {
        return false;
    }
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
    return true;
}

bool ProgramDriver::Choose(const QString& item) {
    for (QMenuBar* bar : Shown<QMenuBar>()) {
        if (QAction* action = MenuItem(bar->actions(), item)) {
            action->trigger();
            return true;
        }
    }
    return false;
}

bool ProgramDriver::Scroll(const QString& name, int value) {
    for (QScrollBar* bar : Shown<QScrollBar>()) {
        if (bar->objectName() == name) {
            bar->setValue(value);
            return true;
        }
    }
    return false;
}

bool ProgramDriver::Select(const QString& list, int row) {
    for (QListWidget* widget : Shown<QListWidget>()) {
        // Without the row check, a row past the end would select nothing and still report true.
        if (widget->objectName() == list && widget->isEnabled() && row < widget->count()) {
            widget->setCurrentRow(row);
            return true;
        }
    }
    return false;
}

// Call this before the action that opens the box: a modal box keeps its caller waiting, so the
// answer has to come from a timer that the box's own event loop runs.
void ProgramDriver::AnswerInput(const QString& text) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, text] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QInputDialog*>(window);
            if (box != nullptr && box->isVisible()) {
                poll->stop();
                // Deleted later because the lambda now running belongs to this timer's connection.
                poll->deleteLater();
                box->setTextValue(text);
                box->accept();
                return;
            }
        }
    });
    poll->start(10);
}

std::string ProgramDriver::Lyrics() const {
    return app_.piano().lyrics().toPlainText().toStdString();
}

std::string ProgramDriver::Highlighted() const {
    return WithLineEnds(app_.piano().lyrics().textCursor().selectedText());
}

}  // namespace rollavox::testing
