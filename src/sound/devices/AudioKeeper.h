#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

namespace rollavox {

// What AudioKeeper looks after: an audio output whose driver asks for sound period by period.
class KeptAudio {
  public:
    virtual ~KeptAudio() = default;
    // Counts up each time the driver takes a period of sound.
    virtual std::uint64_t periodsPlayed() const = 0;
    // Lets go of a driver that has stopped asking.
    virtual void Drop() = 0;
    // Opens the driver again; false while its server is still away.
    virtual bool Reopen() = 0;
    // Renders that span of sound into nowhere, so that notes go on and end in time while
    // nothing plays them, rather than all sounding at once when the sound is back.
    virtual void PlaySilently(std::chrono::nanoseconds span) = 0;
};

// Notices when an audio output has stopped asking for sound (its server stopped, restarted or
// went away: FluidSynth's drivers then just end their thread), keeps the synthesizer's time
// while it is gone, and opens the output again once the server is back. Check() runs on a
// thread of its own; lost() may be read from any thread.
class AudioKeeper {
  public:
    using Clock = std::chrono::steady_clock;
    // Far longer than any period, and than the stalls of a busy machine.
    static constexpr std::chrono::seconds kSilenceMeaningLost{2};
    static constexpr std::chrono::seconds kRetryInterval{1};

    AudioKeeper(KeptAudio& audio, Clock::time_point now) : audio_(audio), lastHeard_(now) {}

    void Check(Clock::time_point now);
    bool lost() const { return lost_.load(); }

  private:
    void NoticeLoss();
    void KeepTimeAndRetry(Clock::time_point now);

    KeptAudio& audio_;
    std::uint64_t lastPeriods_ = 0;
    Clock::time_point lastHeard_;
    Clock::time_point playedUntil_;
    std::optional<Clock::time_point> lastTry_;
    std::atomic<bool> lost_{false};
};

}  // namespace rollavox
