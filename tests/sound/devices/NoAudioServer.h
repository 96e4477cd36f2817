#pragma once

#include <filesystem>
#include <string>

#include "sound/devices/NoJackServer.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

namespace rollavox::devices::testing {

// The machine as a user without any sound server has it: no JACK server (see NoJackServer), a
// PulseAudio server named by a socket that does not exist (which also keeps the client from
// starting one), and a private runtime folder where no PipeWire socket lies. Without a sound
// card as well, nothing can play audio.
class NoAudioServer {
  public:
    NoAudioServer()
        : runtime_("XDG_RUNTIME_DIR", runtimeFolder_.path().string()),
          pulse_("PULSE_SERVER", "unix:" + (runtimeFolder_ / "no-pulse-server").string()) {
        // As a session's runtime folder is; libraries refuse one that others can enter.
        std::filesystem::permissions(runtimeFolder_.path(), std::filesystem::perms::owner_all);
    }

    bool jackServerStartTried() const { return jack_.serverStartTried(); }

  private:
    NoJackServer jack_;
    rollavox::testing::TempFolder runtimeFolder_;
    rollavox::testing::ScopedEnvironment runtime_;
    rollavox::testing::ScopedEnvironment pulse_;
};

}  // namespace rollavox::devices::testing
