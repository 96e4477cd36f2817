/*
 * Renders the synth whenever the audio driver asks, and closes or reopens that driver as silence,
 * loss or a new note demands. Open starts the driver, whose thread calls Feed, then the keeper,
 * then the watch thread, which at each interval either lets the output sleep or has the keeper
 * check it. While the watch runs, a change of driver or keeper happens under wakeMutex_. Live
 * periods and silent playing share RenderScheduled, so waiting messages go through the schedule
 * either way.
 */
#include "sound/devices/SynthAudio.h"

#include <algorithm>

#include "sound/devices/FluidAudioDriver.h"
#include "sound/devices/FluidShortMessage.h"
#include "sound/devices/SoundLibraries.h"

namespace rollavox {
namespace {

constexpr std::chrono::milliseconds kWatchInterval{100};
constexpr int kScratchFrames = 4096;

}  // namespace

std::unique_ptr<SynthAudio> SynthAudio::Open(fluid_settings_t* settings, fluid_synth_t* synth,
                                             FrameSchedule& schedule,
                                             std::chrono::milliseconds silenceBeforeSleep) {
    std::unique_ptr<SynthAudio> audio(new SynthAudio(settings, synth, schedule));
    audio->silenceBeforeSleep_ = silenceBeforeSleep;
    // Feed may run before this call returns, so it uses only members that the constructor has
    // already set.
    audio->driver_ = fluid::OpenAudioDriver(settings, &SynthAudio::Feed, audio.get());
    if (!audio->driver_) {
        return nullptr;
    }
    audio->keeper_.emplace(static_cast<KeptAudio&>(*audio), AudioKeeper::Clock::now());
    // Started last, because Watch uses keeper_ without checking it. The raw pointer stays good
    // when the unique_ptr moves to the caller.
    audio->watch_ =
        std::jthread([raw = audio.get()](const std::stop_token& stop) { raw->Watch(stop); });
    return audio;
}

SynthAudio::SynthAudio(fluid_settings_t* settings, fluid_synth_t* synth, FrameSchedule& schedule)
    : settings_(settings),
      synth_(synth),
      schedule_(schedule),
      scratch_(2 * static_cast<std::size_t>(kScratchFrames)) {
    fluid_settings_getnum(settings, "synth.sample-rate", &sampleRate_);
}

SynthAudio::~SynthAudio() {
    // Assigning an empty jthread requests the stop and joins; the wait in Watch takes the stop
    // token, so it ends without sitting out its interval.
    watch_ = {};      // stops the keeper first
    driver_.reset();  // then the audio, before the feed's data goes
}

int SynthAudio::Render(fluid_synth_t* synth, int frames, float* left, float* right) {
    std::fill_n(left, frames, 0.0f);
    std::fill_n(right, frames, 0.0f);
    // Effects given the dry buffers are mixed into them; without effect buffers FluidSynth
    // would leave out reverb and chorus.
    float* dry[2] = {left, right};
    float* effects[2] = {left, right};
    return fluid_synth_process(synth, frames, 2, effects, 2, dry);
}

void SynthAudio::RenderScheduled(fluid_synth_t* synth, FrameSchedule& schedule,
                                 std::optional<Nanoseconds> now, int frames, float* left,
                                 float* right) {
    struct Cursor {
        fluid_synth_t* synth;
        float* left;
        float* right;
    } cursor{synth, left, right};
    // One pointer each, so the audio thread allocates nothing for them.
    const FrameSchedule::Render render = [at = &cursor](int count) {
        // Each call continues where the last one ended: after 64 frames, a call for 192 writes
        // from frame 64 on.
        Render(at->synth, count, at->left, at->right);
        at->left += count;
        at->right += count;
    };
    const FrameSchedule::Play play = [synth](std::uint32_t message) {
        fluid::SendShortMessage(synth, message);
    };
    if (now) {
        schedule.RenderPeriod(*now, frames, render, play);
    } else {
        schedule.RenderUnclocked(frames, render, play);
    }
}

// Called by the driver's audio thread, once a period.
int SynthAudio::Feed(void* data, int frames, int /*effectCount*/, float* /*effects*/[],
                     int outputCount, float* outputs[]) {
    // Taken before any rendering, so that it marks the period's start and not the time the synth
    // needed.
    const Nanoseconds now = SteadyClock().Now();
    auto* audio = static_cast<SynthAudio*>(data);
    audio->periods_.fetch_add(1, std::memory_order_relaxed);
    if (outputCount < 2) {
        return FLUID_FAILED;
    }
    RenderScheduled(audio->synth_, audio->schedule_, now, frames, outputs[0], outputs[1]);
    return FLUID_OK;
}

void SynthAudio::Watch(const std::stop_token& stop) {
    std::unique_lock lock(wakeMutex_);
    // The wait gives up the mutex, which is when Wake can get in. It returns false on a timeout,
    // which runs a check, and true once a stop is requested.
    while (!wake_.wait_for(lock, stop, kWatchInterval, [&stop] { return stop.stop_requested(); })) {
        const auto now = AudioKeeper::Clock::now();
        if (!SleepWhenSilent(now)) {
            keeper_->Check(now);
        }
    }
}

bool SynthAudio::SleepWhenSilent(std::chrono::steady_clock::time_point now) {
    if (asleep_) {
        return true;
    }
    // A lost output counts as sounding: it stays in the keeper's hands, and the silence is
    // measured afresh once it is back.
    if (fluid_synth_get_active_voice_count(synth_) > 0 || keeper_->lost()) {
        lastVoice_ = now;
        return false;
    }
    if (now - lastVoice_ < silenceBeforeSleep_) {
        return false;
    }
    // The driver goes first, so that no further period reaches the schedule after its clock is
    // forgotten.
    driver_.reset();
    schedule_.ForgetClock();
    asleep_ = true;
    return true;
}

void SynthAudio::Wake() {
    if (!asleep_) {
        return;
    }
    const std::scoped_lock lock(wakeMutex_);
    // Two notes may both have seen the output asleep; the second finds it open here and must not
    // open it again.
    if (!asleep_) {
        return;
    }
    driver_ = fluid::ReopenAudioDriver(settings_, &SynthAudio::Feed, this);
    const auto now = AudioKeeper::Clock::now();
    // The keeper starts afresh: the silence was ours, and a driver that did not open is then
    // found lost and tried again as any other.
    keeper_.emplace(static_cast<KeptAudio&>(*this), now);
    // Without this the next check would still see the old silence and close the output before the
    // note sounds.
    lastVoice_ = now;
    asleep_ = false;
}

bool SynthAudio::Reopen() {
    // While the server is away every try fails, once a second.
    const sound_libraries::ErrorsAsChatter quiet;
    driver_ = fluid::ReopenAudioDriver(settings_, &SynthAudio::Feed, this);
    return driver_ != nullptr;
}

void SynthAudio::PlaySilently(std::chrono::nanoseconds span) {
    // Fractions of a frame are dropped. At 44100 Hz, 100 ms gives 4410 frames, rendered as chunks
    // of 4096 and 314.
    auto frames = static_cast<long long>(sampleRate_ * std::chrono::duration<double>(span).count());
    float* left = scratch_.data();
    float* right = scratch_.data() + kScratchFrames;
    while (frames > 0) {
        const int chunk = static_cast<int>(std::min<long long>(frames, kScratchFrames));
        // Each chunk overwrites the last, as nobody hears it; the rendering only moves the synth
        // and its waiting messages onward.
        RenderScheduled(synth_, schedule_, std::nullopt, chunk, left, right);
        frames -= chunk;
    }
}

}  // namespace rollavox
