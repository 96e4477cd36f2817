#pragma once

#include <jack/jack.h>

#include <atomic>
#include <memory>

namespace rollavox {

// Tells when the JACK server has gone away, through a client of its own that never plays.
class JackServerWatch {
  public:
    JackServerWatch();
    JackServerWatch(const JackServerWatch&) = delete;
    JackServerWatch& operator=(const JackServerWatch&) = delete;

    // Also true when no server could be reached in the first place.
    bool serverGone() const { return gone_.load(); }

  private:
    struct ClientCloser {
        void operator()(jack_client_t* client) const { jack_client_close(client); }
    };

    // Declared first so that it outlives the client whose shutdown callback sets it.
    std::atomic<bool> gone_{false};
    std::unique_ptr<jack_client_t, ClientCloser> client_;
};

}  // namespace rollavox
