#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rollavox::testing {

// A top-level window that an X server shows.
struct ShownWindow {
    std::string title;
    bool dialog = false;  // its type says it is a dialog box
};

// A rectangle on the X screen, in pixels.
struct XRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    bool Contains(const XRect& other) const {
        return other.x >= x && other.y >= y && other.x + other.width <= x + width &&
               other.y + other.height <= y + height;
    }
};

// Whether a client can connect to the X display (":1") now.
bool DisplayAnswers(const std::string& display);

// The windows shown on the X display, found by asking its server directly, so a test can see
// what a program that it started shows there. Empty when the display cannot be reached.
std::vector<ShownWindow> ShownWindows(const std::string& display);

// What a window manager tells the clients of the display, read as a pager or taskbar reads it.
// Windows are X window ids, as QWidget::winId() gives them.

// Whether a window manager runs on the display.
bool WindowManagerRuns(const std::string& display);
// Whether the window manager takes a window newly shown into its care within the timeout: it
// may name itself before it handles any window.
bool WindowManagerManagesNewWindows(const std::string& display, int timeoutMs);
// The window that the window manager has made active; 0 when none.
std::uint32_t ActiveWindow(const std::string& display);
// The windows the window manager manages, from the bottom of the stack to the top.
std::vector<std::uint32_t> StackingOrder(const std::string& display);
// The window that this window is transient for (WM_TRANSIENT_FOR); 0 when none.
std::uint32_t TransientFor(const std::string& display, std::uint32_t window);
// The window's own rectangle on the screen, without a frame.
XRect WindowRect(const std::string& display, std::uint32_t window);
// The window's outer rectangle on the screen, its window manager frame included.
XRect FrameRect(const std::string& display, std::uint32_t window);
// The part of the screen that windows may fill: the screen without panels and docks.
XRect WorkArea(const std::string& display);
// Asks the window manager to close the window, as a taskbar's "Close" does.
void AskToClose(const std::string& display, std::uint32_t window);

}  // namespace rollavox::testing
