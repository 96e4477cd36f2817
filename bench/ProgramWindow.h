#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <vector>

namespace rollavox::bench {

// A run of the real program on the X server of DISPLAY.
struct StartedProgram {
    pid_t pid = -1;
    // From just before exec to the first window of the program that the server reports
    // viewable (mapped, and its window manager's frame too).
    double windowMs = 0;
};

// Starts the program with these arguments and extra environment ("NAME=value"; QT_QPA_PLATFORM
// is removed so that it meets the real server) and waits, on the server's own map events, for
// its first window. Nothing when no window shows within ten seconds; the program is then ended.
std::optional<StartedProgram> StartAndWaitForWindow(const std::vector<std::string>& argv,
                                                    const std::vector<std::string>& environment);

// SIGTERM, then SIGKILL if it has not ended within two seconds; reaps the process.
void EndProgram(pid_t pid);

}  // namespace rollavox::bench
