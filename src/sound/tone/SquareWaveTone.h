#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "sound/tone/SdlAudioOutput.h"
#include "sound/tone/ToneDevice.h"
#include "sound/tone/ToneStream.h"

namespace rollavox::tone {

// The speaker tone as a square wave through the sound card, for systems without a PC speaker
// device. Calls return at once; the tone follows within one audio buffer, plus the opening of
// the sound card's stream when it was closed. An open stream keeps the sound server and an
// audio thread busy even while it plays silence, so a thread of its own opens the stream when
// a tone starts and closes it once it has been silent for a while.
class SquareWaveTone final : public ToneDevice {
  public:
    static constexpr int kSampleRate = 48000;
    // About 5 ms: quick enough for playing keys, large enough not to underrun.
    static constexpr int kBufferFrames = 256;
    // Longer than the pauses between the notes of a song, so a song keeps its stream open.
    static constexpr std::chrono::milliseconds kQuietBeforeClose{2000};

    explicit SquareWaveTone(std::chrono::milliseconds quietBeforeClose = kQuietBeforeClose);
    // Lets a sounding tone fade out before the device closes.
    ~SquareWaveTone() override;
    SquareWaveTone(const SquareWaveTone&) = delete;
    SquareWaveTone& operator=(const SquareWaveTone&) = delete;

    void StartTone(float frequencyHz) override { Send(ToneCommand::Start(frequencyHz)); }
    // A closed stream is silent already; the command waits for the next opening.
    void StopTone() override { stream_.Post(ToneCommand::Stop()); }
    void PlayTone(float frequencyHz, int durationMs) override {
        Send(ToneCommand::Play(frequencyHz, durationMs));
    }

    ToneOutKind kind() const override { return ToneOutKind::SquareWave; }
    // Whether the sound card's stream opens; the first question waits for a try.
    bool ok() const override;
    void SilenceNow() noexcept override { stream_.Post(ToneCommand::Stop()); }

    // Whether the last audio buffer had sound in it.
    bool sounding() const { return stream_.sounding(); }
    bool streamOpen() const { return streamOpen_.load(); }

  private:
    void Send(const ToneCommand& command);
    // The keeper thread: opens the stream when a tone wants it, closes it after the quiet.
    void Keep(const std::stop_token& stop);
    void OpenStream(std::unique_lock<std::mutex>& lock);
    void CloseStream(std::unique_lock<std::mutex>& lock);

    std::chrono::milliseconds quietBeforeClose_;
    ToneStream stream_{kSampleRate};
    mutable std::mutex mutex_;
    mutable std::condition_variable_any wake_;
    mutable bool wanted_ = false;  // a tone or a question waits for the stream
    std::optional<bool> opened_;   // how the last try to open went
    std::atomic<bool> streamOpen_{false};
    sdl::Subsystems subsystems_;  // the keeper's; kept between openings, which it makes quick
    std::unique_ptr<SdlAudioOutput> audio_;
    std::jthread keeper_;  // last: stops first
};

}  // namespace rollavox::tone
