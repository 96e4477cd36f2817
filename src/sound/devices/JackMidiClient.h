#pragma once

#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <atomic>
#include <memory>
#include <mutex>

#include "sound/devices/PortClient.h"

namespace rollavox {

// The program's own JACK client for the output ports of a JACK server. Each message reaches its
// port at a frame of its own, a fixed latency after it was sent (a step's notes: after their step
// fell due): one period, plus the step's late margin for a step. So steps keep their time and a
// chord's notes arrive together, wherever in the period they were sent. Nothing overtakes what
// was sent before it.
class JackMidiClient final : public PortClient {
  public:
    // Null when no JACK server runs; none is started.
    static std::unique_ptr<JackMidiClient> Create();

    // Lets what was sent leave before the port goes, unless the server has gone.
    ~JackMidiClient() override;
    JackMidiClient(const JackMidiClient&) = delete;
    JackMidiClient& operator=(const JackMidiClient&) = delete;

    std::vector<std::string> PortNames() override;
    bool OpenPort(unsigned int index) override;
    int Send(std::span<const std::uint8_t> bytes) override;
    int SendAt(std::span<const std::uint8_t> bytes, Nanoseconds due) override;

  private:
    struct ClientCloser {
        void operator()(jack_client_t* client) const { jack_client_close(client); }
    };
    struct RingFree {
        void operator()(jack_ringbuffer_t* ring) const { jack_ringbuffer_free(ring); }
    };
    // Ahead of each message's bytes in the queue to the process thread.
    struct Header {
        jack_time_t sendAt;  // on the server's clock, before the period's latency
        std::uint32_t size;
    };

    explicit JackMidiClient(jack_client_t* client);
    int Queue(std::span<const std::uint8_t> bytes, jack_time_t sendAt);
    static int OnProcess(jack_nframes_t frames, void* self);
    void Process(jack_nframes_t frames);

    // Declared first so that they outlive the client whose callbacks use them.
    std::atomic<bool> gone_{false};
    std::unique_ptr<jack_ringbuffer_t, RingFree> queue_;
    std::mutex sending_;  // one writer at a time into the queue
    std::unique_ptr<jack_client_t, ClientCloser> client_;
    jack_port_t* port_ = nullptr;
    bool active_ = false;
};

}  // namespace rollavox
