#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "sound/devices/AudioKeeper.h"
#include "sound/devices/FluidHandles.h"
#include "sound/devices/FrameSchedule.h"

namespace rollavox {

// The built-in synthesizer's sound through the system's audio. FluidSynth's driver calls our
// feed, which renders the synth, playing the messages that wait for their frame, and counts the
// periods; a keeper thread notices when the driver
// stops asking (its sound server stopped, restarted or went away) and opens it again once the
// server is back. The audio threads touch nothing but the synth and an atomic count.
class SynthAudio final : private KeptAudio {
  public:
    // After this long without a sounding voice the output closes: rendering silence keeps the
    // sound server and two threads busy. A note opens it again, a few milliseconds late; the
    // pauses of someone playing or singing along are far shorter.
    static constexpr std::chrono::milliseconds kSilenceBeforeSleep{10'000};

    // Null when no audio output opens. The settings, the synth and the schedule must outlive
    // the result.
    static std::unique_ptr<SynthAudio> Open(
        fluid_settings_t* settings, fluid_synth_t* synth, FrameSchedule& schedule,
        std::chrono::milliseconds silenceBeforeSleep = kSilenceBeforeSleep);
    ~SynthAudio() override;
    SynthAudio(const SynthAudio&) = delete;
    SynthAudio& operator=(const SynthAudio&) = delete;

    // True from when the output is found gone until it plays again.
    bool soundLost() const { return keeper_ && keeper_->lost(); }
    // Before a note: opens the output again when the silence closed it. Any thread but the
    // audio threads.
    void Wake();
    bool asleep() const { return asleep_.load(); }

    // Renders frames of the synth's sound, its reverb and chorus mixed in, into left and right.
    static int Render(fluid_synth_t* synth, int frames, float* left, float* right);
    // The same through the schedule: a period started at `now`, or with no time while the
    // sound is lost.
    static void RenderScheduled(fluid_synth_t* synth, FrameSchedule& schedule,
                                std::optional<Nanoseconds> now, int frames, float* left,
                                float* right);

  private:
    SynthAudio(fluid_settings_t* settings, fluid_synth_t* synth, FrameSchedule& schedule);
    static int Feed(void* data, int frames, int effectCount, float* effects[], int outputCount,
                    float* outputs[]);
    void Watch(const std::stop_token& stop);
    // On the keeper thread, with wakeMutex_ held: closes the output after the silence.
    bool SleepWhenSilent(std::chrono::steady_clock::time_point now);

    std::uint64_t periodsPlayed() const override { return periods_.load(); }
    void Drop() override { driver_.reset(); }
    bool Reopen() override;
    void PlaySilently(std::chrono::nanoseconds span) override;

    fluid_settings_t* settings_;
    fluid_synth_t* synth_;
    FrameSchedule& schedule_;
    double sampleRate_ = 0.0;
    std::atomic<std::uint64_t> periods_{0};
    fluid::AudioDriverPtr driver_;
    std::vector<float> scratch_;
    // From when the driver has opened, however long the drivers tried before it took.
    std::optional<AudioKeeper> keeper_;
    std::chrono::milliseconds silenceBeforeSleep_ = kSilenceBeforeSleep;
    std::atomic<bool> asleep_{false};
    std::chrono::steady_clock::time_point lastVoice_ = std::chrono::steady_clock::now();
    std::mutex wakeMutex_;
    std::condition_variable_any wake_;
    // Last, so that it stops before anything it uses goes.
    std::jthread watch_;
};

}  // namespace rollavox
