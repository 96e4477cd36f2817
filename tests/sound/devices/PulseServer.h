#pragma once

#include <memory>
#include <string>

#include "sound/devices/NoJackServer.h"
#include "support/ChildProcess.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

namespace rollavox::devices::testing {

// A private PulseAudio server whose only output is a null sink, as a desktop's sound server
// with the sound going nowhere. While the object lives, this process and the programs it starts
// reach that server, through a private runtime folder, and no JACK server. The server
// can be stopped and started again, as a desktop's is when it restarts or crashes.
class PulseServer {
  public:
    PulseServer();
    ~PulseServer();
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    // Empty when the server answers; otherwise why not. skippable: the machine has no
    // PulseAudio, which is no fault of ours.
    struct StartResult {
        std::string failure;
        bool skippable = false;
    };
    StartResult Start();
    // Ends the server at once (SIGKILL), as a crash would.
    void Kill();

    // The number of streams that play into the server now; -1 when it does not answer.
    int PlayingStreams() const;
    const std::filesystem::path& runtimeFolder() const { return runtime_.path(); }

  private:
    NoJackServer noJack_;
    rollavox::testing::TempFolder runtime_;
    rollavox::testing::TempFolder logs_;
    rollavox::testing::ScopedEnvironment runtimeEnv_;
    rollavox::testing::ScopedEnvironment serverEnv_;
    std::unique_ptr<rollavox::testing::ChildProcess> server_;
    int starts_ = 0;
};

}  // namespace rollavox::devices::testing
