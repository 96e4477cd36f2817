/*
 * Spawns a program with its output sent to a file, then follows it by polling. Running() collects
 * the exit status without blocking, and WaitForExit(), Signal(), Stop() and Kill() all go through
 * it first. Once status_ is set, the process is never waited for or signalled again.
 */
#include "support/ChildProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <thread>

extern char** environ;

namespace rollavox::testing {
namespace {
constexpr std::chrono::milliseconds kPoll{20};
constexpr std::chrono::seconds kGraceForTerm{3};
}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const std::filesystem::path& output) {
    std::vector<char*> argv;
    argv.reserve(arguments.size() + 1);
    for (const std::string& argument : arguments) {
        // The pointers borrow the strings in arguments, which outlive the spawn call.
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // File actions run in order, so stdout must already be the file here. Sharing one descriptor
    // offset keeps the two streams from overwriting each other.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    pid_t pid = -1;
    // On failure pid_ stays -1, which makes Running() false and the stopping methods do nothing.
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        pid_ = pid;
    }
    posix_spawn_file_actions_destroy(&actions);
}

ChildProcess::~ChildProcess() {
    Stop();
}

std::optional<int> ChildProcess::WaitForExit(std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (Running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(kPoll);
    }
    return status_;
}

bool ChildProcess::Running() {
    // A collected pid may be reused by the system, so it must not be touched again.
    if (pid_ <= 0 || status_) {
        return false;
    }
    int status = 0;
    // With WNOHANG the result is 0 while the child still runs.
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
        Record(status);
        return false;
    }
    return true;
}

void ChildProcess::Signal(int number) {
    if (Running()) {
        kill(pid_, number);
    }
}

void ChildProcess::Record(int status) {
    endedBySignal_ = WIFSIGNALED(status);
    // Signals map to 128 plus their number, as in shells: SIGKILL gives 137.
    status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

void ChildProcess::Stop() {
    if (!Running()) {
        return;
    }
    kill(pid_, SIGTERM);
    if (!WaitForExit(kGraceForTerm)) {
        Kill();
    }
}

void ChildProcess::Kill() {
    if (!Running()) {
        return;
    }
    kill(pid_, SIGKILL);
    int status = 0;
    // Blocking is fine because SIGKILL cannot be caught or ignored.
    waitpid(pid_, &status, 0);
    Record(status);
}

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path ? path : "");
    std::string folder;
    while (std::getline(folders, folder, ':')) {
        // Empty PATH entries are skipped; an unset PATH finds nothing.
        if (!folder.empty() &&
            access((std::filesystem::path(folder) / program).c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

}  // namespace rollavox::testing
