/*
 * Starts a program and times how long its first window takes to become viewable. The X connection
 * listens on the root window before the fork, so no early window is missed. Each map event then
 * prompts a check of the windows made so far, matched to the child by the process id they carry.
 * On success the child is left running, and the caller must pass its pid to EndProgram.
 */
#include "ProgramWindow.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <thread>

namespace rollavox::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kLongestWait = std::chrono::seconds(10);

// A window can go between its event and our question about it.
int IgnoreErrors(Display* /*display*/, XErrorEvent* /*error*/) {
    // Xlib's default handler would end the whole process on such an error.
    return 0;
}

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};

std::optional<pid_t> WindowPid(Display* display, Window window) {
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) != Success ||
        data == nullptr) {
        return std::nullopt;
    }
    std::optional<pid_t> pid;
    if (format == 32 && count == 1) {
        // Xlib hands back 32-bit items as longs, even where a long has 64 bits.
        pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    }
    XFree(data);
    return pid;
}

bool Viewable(Display* display, Window window) {
    XWindowAttributes attributes{};
    // IsViewable needs every ancestor mapped too, so a window inside an unmapped frame does not
    // count yet.
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

pid_t Launch(const std::vector<std::string>& argv, const std::vector<std::string>& environment) {
    const pid_t pid = fork();
    if (pid != 0) {
        return pid;
    }
    unsetenv("QT_QPA_PLATFORM");
    for (const std::string& entry : environment) {
        // putenv keeps the pointer, not a copy; the strings stay in place until execv replaces the
        // child.
        putenv(const_cast<char*>(entry.c_str()));
    }
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    // execv does not search PATH, so argv[0] must be the program's path. It returns only on
    // failure, and _exit then skips the exit handlers and stdio buffers copied from the parent.
    execv(args[0], args.data());
    _exit(127);
}

}  // namespace

std::optional<StartedProgram> StartAndWaitForWindow(const std::vector<std::string>& argv,
                                                    const std::vector<std::string>& environment) {
    const std::unique_ptr<Display, DisplayCloser> display(XOpenDisplay(nullptr));
    if (!display) {
        return std::nullopt;
    }
    XSetErrorHandler(&IgnoreErrors);
    Display* const x = display.get();
    // Every top-level window made, mapped or reparented is told to us from here on.
    XSelectInput(x, DefaultRootWindow(x), SubstructureNotifyMask);
    // The server has handled the selection before the child exists.
    XSync(x, False);

    const auto start = Clock::now();
    const pid_t pid = Launch(argv, environment);
    std::vector<Window> made;
    while (Clock::now() - start < kLongestWait) {
        // XPending also flushes queued requests, so the selections made below reach the server
        // before the poll.
        while (XPending(x) > 0) {
            XEvent event;
            XNextEvent(x, &event);
            if (event.type == CreateNotify) {
                made.push_back(event.xcreatewindow.window);
                // Its own map event, which a window manager's frame would keep from the root.
                XSelectInput(x, event.xcreatewindow.window, StructureNotifyMask);
            } else if (event.type == MapNotify) {
                // The window mapped may be a frame that bears another pid or none, so every window
                // made is tried, not just the event's own.
                for (Window window : made) {
                    if (WindowPid(x, window) == pid && Viewable(x, window)) {
                        const std::chrono::duration<double, std::milli> took = Clock::now() - start;
                        return StartedProgram{pid, took.count()};
                    }
                }
            }
        }
        // The child ended without a window; this call has reaped it, so EndProgram is not needed.
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return std::nullopt;
        }
        pollfd connection{ConnectionNumber(x), POLLIN, 0};
        // Wakes at least every 100 ms, so that an ended child or the time limit is noticed without
        // any X event.
        poll(&connection, 1, 100);
    }
    EndProgram(pid);
    return std::nullopt;
}

void EndProgram(pid_t pid) {
    kill(pid, SIGTERM);
    // 200 waits of 10 ms give the program two seconds to close by itself.
    for (int waited = 0; waited < 200; ++waited) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(pid, SIGKILL);
    // SIGKILL cannot be caught, so this wait may block.
    waitpid(pid, nullptr, 0);
}

}  // namespace rollavox::bench
