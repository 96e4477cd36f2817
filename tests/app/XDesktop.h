#pragma once

#include <memory>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/TempFolder.h"

namespace rollavox::testing {

// A private X server as a user's desktop has it: Xvfb on a free display with the server's key
// auto-repeat on, and the openbox window manager while a test wants one. Input goes in through
// xdotool, as from a real keyboard and mouse.
class XDesktop {
  public:
    XDesktop() = default;
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    // Empty when the display answers; otherwise why not (missing tools are named).
    std::string Start();
    const std::string& display() const { return display_; }

    // Empty when openbox manages the screen; otherwise why not.
    std::string StartWindowManager();
    // Ends the window manager; the windows stay, unframed.
    void StopWindowManager();

    // Runs xdotool with these arguments on the display; true when it did its work.
    bool Xdotool(const std::vector<std::string>& arguments) const;

  private:
    std::string DisplayNumber() const;

    TempFolder logs_;
    std::unique_ptr<ChildProcess> server_;
    std::unique_ptr<ChildProcess> windowManager_;
    std::string display_;
};

}  // namespace rollavox::testing
