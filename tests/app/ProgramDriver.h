#pragma once

#include <QApplication>
#include <QCoreApplication>
#include <QString>
#include <QWidget>
#include <chrono>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "app/Application.h"
#include "support/FakeDialogs.h"
#include "support/FakeTime.h"

namespace rollavox::testing {

// Drives the whole program as its user does, on time that moves only when told: clicks what its
// visible windows show, chooses menu items, answers questions and reads the lyrics box; and
// fires the program's timers one at a time, by name.
class ProgramDriver {
  public:
    ProgramDriver(Application& app, FakeClock& time, FakeTimers& timers, FakeDialogs& dialogs)
        : app_(app), time_(time), timers_(timers), dialogs_(dialogs) {}

    // A click on the label or button of a visible window that shows this text; false when no
    // enabled one does.
    bool Click(const QString& text);
    // A click on the label or button showing this text in the visible window of this title, for
    // a text that more than one window shows.
    bool ClickIn(const QString& window, const QString& text);
    // The control of this object name in the window of this title; a failure of the test when
    // there is none.
    template <typename Widget>
    static Widget* Named(const QString& window, const char* name) {
        for (QWidget* shown : QApplication::topLevelWidgets()) {
            if (shown->windowTitle() == window) {
                if (auto* widget = shown->findChild<Widget*>(QString::fromLatin1(name))) {
                    return widget;
                }
            }
        }
        ADD_FAILURE() << "no " << name << " in " << window.toStdString();
        return nullptr;
    }
    // The menu item of a visible window that shows this text; false when there is none.
    bool Choose(const QString& item);
    // The scroll bar of a visible window with this name, moved to a value as a drag moves it.
    bool Scroll(const QString& name, int value);
    // The entry of a visible list with this name, selected as a click selects it.
    bool Select(const QString& list, int row);
    // The next one-line input box gets this answer, once it is up.
    static void AnswerInput(const QString& text);
    // Every question the program asks from now on gets this answer.
    void Answer(bool yes) { dialogs_.answerYes = yes; }

    // What the lyrics box shows, and the part of it highlighted, each line ending in "\n".
    std::string Lyrics() const;
    std::string Highlighted() const;

    // Fires the timer at its due time; false when it is not armed. The window events waiting
    // are handled first, as the event loop does while it waits for a timer.
    bool Fire(std::string_view timer) {
        QCoreApplication::processEvents();
        return timers_.Fire(timer);
    }
    bool Armed(std::string_view timer) const { return timers_.Armed(timer); }
    // Lets this much time pass, each timer firing when it falls due, after the window events
    // waiting have been handled.
    void RunFor(std::chrono::milliseconds time) {
        QCoreApplication::processEvents();
        timers_.RunUntil(time_.Now() + time);
    }
    std::chrono::milliseconds Now() const {
        return std::chrono::duration_cast<std::chrono::milliseconds>(time_.Now());
    }

  private:
    Application& app_;
    FakeClock& time_;
    FakeTimers& timers_;
    FakeDialogs& dialogs_;
};

}  // namespace rollavox::testing
