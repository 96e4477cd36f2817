#pragma once

#include <gtest/gtest.h>

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <cstdint>
#include <string>

#include "app/AppFixture.h"
#include "app/XDesktop.h"
#include "app/XWindows.h"

namespace rollavox::testing {

// The private X desktop that this test run's windows live on; null when the machine has none,
// with the reason in DesktopFailure().
XDesktop* RunDesktop();
const std::string& DesktopFailure();

// The whole program on recording devices, its windows on a real X server with real frames,
// stacking and key auto-repeat; openbox manages them when a test asks for it.
class DesktopTest : public ApplicationTest {
  protected:
    DesktopTest() { UseRealTime(); }

    void SetUp() override {
        if (RunDesktop() == nullptr) {
            GTEST_SKIP() << DesktopFailure();
        }
    }
    void TearDown() override {
        if (RunDesktop() != nullptr) {
            RunDesktop()->StopWindowManager();
        }
    }

    XDesktop& desktop() const { return *RunDesktop(); }
    const std::string& display() const { return desktop().display(); }
    static std::uint32_t XId(const QWidget& window) {
        return static_cast<std::uint32_t>(window.window()->winId());
    }

    // The window manager has both windows and stacks `upper` above `lower`.
    bool StackedAbove(const QWidget& upper, const QWidget& lower) const {
        const std::vector<std::uint32_t> stack = StackingOrder(display());
        const auto top = std::find(stack.begin(), stack.end(), XId(upper));
        const auto bottom = std::find(stack.begin(), stack.end(), XId(lower));
        return top != stack.end() && bottom != stack.end() && top > bottom;
    }
    // The window manager has made the window active and the keyboard goes to it. (Qt counts a
    // tool window or dialog as active whenever nothing else of the program is.)
    bool Active(const QWidget& window) const { return ActiveWindow(display()) == XId(window); }
    // The window is shown on the X server where Qt has placed it, so a click lands where Qt
    // expects it.
    bool Placed(const QWidget& window) const {
        const XRect own = WindowRect(display(), XId(window));
        const QPoint corner = window.mapToGlobal(QPoint(0, 0));
        return window.isVisible() && own.x == corner.x() && own.y == corner.y() &&
               own.width == window.width() && own.height == window.height();
    }
    // A click of the real mouse in the middle of the widget, as the user makes it: the window
    // manager sees the click, and its time is the user's latest action.
    bool Click(const QWidget& widget) const { return ClickAt(widget, widget.rect().center()); }
    bool ClickAt(const QWidget& widget, QPoint place) const {
        if (!Settles([&] { return Placed(*widget.window()); })) {
            return false;
        }
        const QPoint where = widget.mapToGlobal(place);
        return desktop().Xdotool(
            {"mousemove", std::to_string(where.x()), std::to_string(where.y()), "click", "1"});
    }
    // Lets the window manager and the program answer each other until the condition holds.
    template <typename Condition>
    static bool Settles(Condition condition) {
        constexpr int kSettleMs = 3000;
        return QTest::qWaitFor(condition, kSettleMs);
    }
};

}  // namespace rollavox::testing
