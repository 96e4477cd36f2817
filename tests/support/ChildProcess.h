#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace rollavox::testing {

// A program started from PATH, or by its path, with our environment, its output and errors
// written to a file. It is stopped (SIGTERM, then SIGKILL) when the object goes.
class ChildProcess {
  public:
    ChildProcess(const std::vector<std::string>& arguments, const std::filesystem::path& output);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    // The exit status once the program has ended within the timeout.
    std::optional<int> WaitForExit(std::chrono::milliseconds timeout);
    bool Running();
    // Whether it ended through a signal rather than by returning or exiting.
    bool endedBySignal() const { return endedBySignal_; }
    void Signal(int number);
    void Stop();
    // SIGKILL at once, as a crash or a power cut would end it, and waits for it to be gone.
    void Kill();

  private:
    void Record(int status);

    pid_t pid_ = -1;
    std::optional<int> status_;
    bool endedBySignal_ = false;
};

// Whether a program of that name is on PATH.
bool OnPath(const std::string& program);

}  // namespace rollavox::testing
