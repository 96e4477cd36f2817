#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/Clock.h"
#include "sound/devices/StepLateMargin.h"

namespace rollavox {

// Places a step's messages on the synthesizer's own sample clock, so that each sounds a fixed
// latency after its step fell due, whatever the audio period and however late the step's timer
// ran. The audio thread tells at every period which frame it renders at what time. A period can
// start late but never early, so the lower edge of (time - frame / rate) stands for the sound's
// own clock; it follows a slowly drifting card and starts afresh after a pause in the periods.
//
// The synthesizer starts new notes only at the edges of its internal blocks, so a message plays
// at the block edge nearest its frame. A message sent at once first plays every message still
// waiting: nothing overtakes, so a note-off never comes before the note-on it ends.
class FrameSchedule {
  public:
    // Periods further apart than this mean the sound stopped, and the clock is learned anew.
    static constexpr Nanoseconds kClockGap = std::chrono::milliseconds(250);
    // How fast the sound's clock may fall behind the monotonic clock: 200 ppm.
    static constexpr double kDriftAllowance = 200e-6;

    using Render = std::function<void(int frames)>;
    using Play = std::function<void(std::uint32_t message)>;

    FrameSchedule(double sampleRate, int blockFrames);

    // Any thread. Queues a message due at `due` for its frame; false when it cannot wait (its
    // frame is rendered already, or no period has told the clock yet) and must play at once.
    bool Place(std::uint32_t message, Nanoseconds due);
    // Any thread. Plays every waiting message, then this one.
    void PlayAtOnce(std::uint32_t message, const Play& play);
    // Any thread. Forgets the waiting messages: what silences the synth makes them moot.
    void DropWaiting();
    // Any thread, when the sound stops on purpose: until periods come again every message plays
    // at once, since a clock learned before the pause would place it a whole pause late.
    void ForgetClock();

    // Audio thread. Renders the `frames` frames of a period that starts at `now`, in pieces so
    // that each waiting message plays at its block edge.
    void RenderPeriod(Nanoseconds now, int frames, const Render& render, const Play& play);
    // Audio thread, while the sound is lost: plays every waiting message and renders, the clock
    // forgotten until periods come again.
    void RenderUnclocked(int frames, const Render& render, const Play& play);

    // Largest period so far plus the step's late margin: how long after its due time a step sounds.
    Nanoseconds latency() const;

  private:
    struct Waiting {
        std::int64_t frame;  // a block edge
        std::uint32_t message;
    };

    void Observe(Nanoseconds now, int frames);
    void PlayWaiting(const Play& play);
    Nanoseconds LatencyLocked() const;

    const double nsPerFrame_;
    const std::int64_t blockFrames_;
    mutable std::mutex mutex_;
    std::vector<Waiting> waiting_;  // by frame, equal frames in sending order
    // Frames rendered or being rendered: a message placed before this frame is late.
    std::int64_t renderedFrames_ = 0;
    int largestPeriod_ = 0;
    // now - frame x nsPerFrame at the lower edge, in ns; empty until a period tells it.
    std::optional<double> clockOffset_;
    Nanoseconds lastPeriod_{0};
};

}  // namespace rollavox
