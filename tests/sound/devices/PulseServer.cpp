/*
 * Runs a PulseAudio daemon as a child process and questions it by running pactl. The constructor
 * points XDG_RUNTIME_DIR at a temporary folder and removes PULSE_SERVER, so that daemon and pactl
 * meet in that folder. Start polls PlayingStreams until a count comes back, which is its proof
 * that the server answers. Start may be called again after Kill, and writes to a newly numbered
 * log.
 */
#include "sound/devices/PulseServer.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "support/PollFor.h"

namespace rollavox::devices::testing {
namespace {

using rollavox::testing::ChildProcess;
using rollavox::testing::OnPath;

constexpr std::chrono::seconds kServerStart{10};
constexpr std::chrono::seconds kToolAnswer{5};

}  // namespace

PulseServer::PulseServer()
    : runtimeEnv_("XDG_RUNTIME_DIR", runtime_.path().string()),
      serverEnv_("PULSE_SERVER", std::nullopt) {
    // As a session's runtime folder is; libraries refuse one that others can enter.
    std::filesystem::permissions(runtime_.path(), std::filesystem::perms::owner_all);
}

PulseServer::~PulseServer() {
    server_.reset();
}

PulseServer::StartResult PulseServer::Start() {
    for (const char* tool : {"pulseaudio", "pactl"}) {
        if (!OnPath(tool)) {
            return {std::string(tool) + " is not installed (packages pulseaudio, pulseaudio-utils)",
                    true};
        }
    }
    // No shared memory: a killed server leaves nothing behind in /dev/shm.
    const std::string log = "pulseaudio-" + std::to_string(++starts_) + ".log";
    server_ = std::make_unique<ChildProcess>(
        std::vector<std::string>{"pulseaudio", "--daemonize=no", "-n", "--exit-idle-time=-1",
                                 "--use-pid-file=no", "--disable-shm=yes",
                                 "--load=module-null-sink sink_name=nowhere",
                                 "--load=module-native-protocol-unix", "--log-target=stderr"},
        logs_ / log);
    // A server that has already exited ends the wait too, so a failed start need not take ten
    // seconds. Hence the count is asked for again below.
    const bool answers = rollavox::testing::PollFor(
        kServerStart, [this] { return !server_->Running() || PlayingStreams() >= 0; });
    if (!answers || PlayingStreams() < 0) {
        return {"pulseaudio did not start here: " + logs_.Read(log), true};
    }
    return {};
}

void PulseServer::Kill() {
    if (server_) {
        server_->Kill();
    }
}

int PulseServer::PlayingStreams() const {
    ChildProcess list({"pactl", "list", "short", "sink-inputs"}, logs_ / "pactl.log");
    if (list.WaitForExit(kToolAnswer) != 0) {
        return -1;
    }
    const std::string streams = logs_.Read("pactl.log");
    // The short list has one line a stream: two streams give 2, and an empty list gives 0, which
    // is still an answer, unlike -1.
    return static_cast<int>(std::count(streams.begin(), streams.end(), '\n'));
}

}  // namespace rollavox::devices::testing
