#pragma once

#include <string>
#include <vector>

namespace rollavox::testing {

// A top-level window that an X server shows.
struct ShownWindow {
    std::string title;
    bool dialog = false;  // its type says it is a dialog box
};

// Whether a client can connect to the X display (":1") now.
bool DisplayAnswers(const std::string& display);

// The windows shown on the X display, found by asking its server directly, so a test can see
// what a program that it started shows there. Empty when the display cannot be reached.
std::vector<ShownWindow> ShownWindows(const std::string& display);

}  // namespace rollavox::testing
