#include "app/XDesktop.h"

#include <chrono>
#include <sstream>

#include "app/XWindows.h"
#include "support/PollFor.h"
#include "support/ScopedEnvironment.h"

namespace rollavox::testing {
namespace {

using namespace std::chrono_literals;

constexpr auto kStartUp = 10s;
constexpr int kStartUpMs = 10'000;
constexpr auto kToolRun = 5s;

}  // namespace

XDesktop::~XDesktop() {
    windowManager_.reset();  // the window manager goes before its server
    server_.reset();
}

std::string XDesktop::Start() {
    for (const char* tool : {"Xvfb", "openbox", "xdotool"}) {
        if (!OnPath(tool)) {
            return std::string(tool) + " is not installed";
        }
    }
    // Xvfb picks a free display itself and writes its number where its output goes. Its
    // keyboard repeats a held key as a real one does, after 660 ms, 25 times a second.
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"Xvfb", "-displayfd", "1", "-screen", "0", "1024x768x24",
                                 "-nolisten", "tcp", "-noreset"},
        logs_ / "xvfb.log");
    if (!PollFor(kStartUp, [this] { return !DisplayNumber().empty(); })) {
        return "Xvfb gave no display: " + logs_.Read("xvfb.log");
    }
    display_ = ":" + DisplayNumber();
    // The number comes out a moment before the server takes clients.
    if (!PollFor(kStartUp, [this] { return DisplayAnswers(display_); })) {
        return "display " + display_ + " does not answer";
    }
    return {};
}

std::string XDesktop::StartWindowManager() {
    const ScopedEnvironment display("DISPLAY", display_);
    windowManager_ =
        std::make_unique<ChildProcess>(std::vector<std::string>{"openbox"}, logs_ / "openbox.log");
    if (!PollFor(kStartUp, [this] { return WindowManagerRuns(display_); }) ||
        !WindowManagerManagesNewWindows(display_, kStartUpMs)) {
        return "openbox does not manage the screen: " + logs_.Read("openbox.log");
    }
    return {};
}

void XDesktop::StopWindowManager() {
    windowManager_.reset();
    PollFor(kStartUp, [this] { return !WindowManagerRuns(display_); });
}

bool XDesktop::Xdotool(const std::vector<std::string>& arguments) const {
    std::vector<std::string> command{"xdotool"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    const ScopedEnvironment display("DISPLAY", display_);
    ChildProcess tool(command, logs_ / "xdotool.log");
    return tool.WaitForExit(kToolRun) == 0;
}

// The line of Xvfb's output that is only a number.
std::string XDesktop::DisplayNumber() const {
    std::istringstream lines(logs_.Read("xvfb.log"));
    std::string line;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.find_first_not_of("0123456789") == std::string::npos) {
            return line;
        }
    }
    return {};
}

}  // namespace rollavox::testing
