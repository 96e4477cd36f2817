#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

namespace rollavox::devices::testing {

// The machine as a user without JACK has it: the JACK server that clients look for is not
// running, and nothing tells them not to start one. A JACK start-up file in a private home
// records whether any client tried to start a server.
class NoJackServer {
  public:
    NoJackServer()
        : server_("JACK_DEFAULT_SERVER", "rollavox-nobody-" + std::to_string(getpid())),
          home_("HOME", folder_.path().string()),
          noStart_("JACK_NO_START_SERVER", std::nullopt) {
        const auto starter = folder_.Write(
            "start-jackd", "#!/bin/sh\ntouch \"$(dirname \"$0\")/started\"\nexit 1\n");
        std::filesystem::permissions(starter, std::filesystem::perms::owner_all);
        folder_.Write(".jackdrc", starter.string() + " -d dummy\n");
    }

    bool serverStartTried() const { return std::filesystem::exists(folder_ / "started"); }

  private:
    rollavox::testing::TempFolder folder_;
    rollavox::testing::ScopedEnvironment server_;
    rollavox::testing::ScopedEnvironment home_;
    rollavox::testing::ScopedEnvironment noStart_;
};

}  // namespace rollavox::devices::testing
