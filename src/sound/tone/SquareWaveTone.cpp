#include "sound/tone/SquareWaveTone.h"

#include <atomic>
#include <utility>

namespace rollavox::tone {
namespace {

// Silent buffers to see before closing: what the device still holds is then silence too.
constexpr int kQuietBuffersBeforeClose = 3;
// If the audio thread has stalled, close anyway rather than hang the program's end.
constexpr std::chrono::milliseconds kLongestFadeWait{200};
constexpr std::chrono::milliseconds kFadePoll{1};
// How often an open stream is looked at for silence.
constexpr std::chrono::milliseconds kQuietCheck{100};

}  // namespace

SquareWaveTone::SquareWaveTone(std::chrono::milliseconds quietBeforeClose)
    : quietBeforeClose_(quietBeforeClose),
      keeper_([this](const std::stop_token& stop) { Keep(stop); }) {}

SquareWaveTone::~SquareWaveTone() {
    if (streamOpen() && !stream_.settled(kQuietBuffersBeforeClose)) {
        stream_.Post(ToneCommand::Stop());
        const auto giveUp = std::chrono::steady_clock::now() + kLongestFadeWait;
        while (!stream_.settled(kQuietBuffersBeforeClose) &&
               std::chrono::steady_clock::now() < giveUp) {
            std::this_thread::sleep_for(kFadePoll);
        }
    }
    keeper_ = {};  // before the stream and the subsystem it uses go
}

bool SquareWaveTone::ok() const {
    std::unique_lock lock(mutex_);
    if (!opened_) {
        wanted_ = true;
        wake_.notify_all();
        wake_.wait(lock, [this] { return opened_.has_value(); });
    }
    return *opened_;
}

void SquareWaveTone::Send(const ToneCommand& command) {
    // Posted first: a stream closing meanwhile keeps the command for its next opening.
    stream_.Post(command);
    // Pairs with the fence after a close, so that one of the two sees the other.
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (streamOpen()) {
        return;
    }
    const std::scoped_lock lock(mutex_);
    wanted_ = true;
    wake_.notify_all();
}

void SquareWaveTone::Keep(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    std::optional<std::chrono::steady_clock::time_point> quietSince;
    while (!stop.stop_requested()) {
        if (std::exchange(wanted_, false)) {
            quietSince.reset();
            if (!audio_) {
                OpenStream(lock);
            }
        } else if (audio_ && stream_.settled(kQuietBuffersBeforeClose)) {
            const auto now = std::chrono::steady_clock::now();
            if (!quietSince) {
                quietSince = now;
            } else if (now - *quietSince >= quietBeforeClose_) {
                quietSince.reset();
                CloseStream(lock);
                std::atomic_thread_fence(std::memory_order_seq_cst);
                // A tone sent while the stream still looked open opens it again.
                wanted_ = wanted_ || stream_.commandWaiting();
                continue;
            }
        } else {
            quietSince.reset();
        }
        if (audio_) {
            wake_.wait_for(lock, stop, kQuietCheck, [this] { return wanted_; });
        } else {
            wake_.wait(lock, stop, [this] { return wanted_; });
        }
    }
    sdl::ForgetThisThread();
}

// Opening and closing may take a while on a sound server; tones asked for meanwhile only set
// wanted_ again.
void SquareWaveTone::OpenStream(std::unique_lock<std::mutex>& lock) {
    lock.unlock();
    if (!subsystems_.valid()) {
        subsystems_ = sdl::InitAudio();
    }
    auto audio = std::make_unique<SdlAudioOutput>(subsystems_, kSampleRate, kBufferFrames, stream_);
    audio->Resume();
    lock.lock();
    opened_ = audio->ok();
    if (*opened_) {
        audio_ = std::move(audio);
        streamOpen_ = true;
    }
    wake_.notify_all();
}

void SquareWaveTone::CloseStream(std::unique_lock<std::mutex>& lock) {
    std::unique_ptr<SdlAudioOutput> closing = std::move(audio_);
    streamOpen_ = false;
    lock.unlock();
    closing.reset();
    lock.lock();
}

}  // namespace rollavox::tone
