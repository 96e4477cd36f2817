#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>

#include "platform/FileDescriptor.h"
#include "sound/tone/ToneCommand.h"
#include "sound/tone/ToneDevice.h"
#include "sound/tone/ToneEventDevice.h"

namespace rollavox::tone {

// The real PC speaker through its Linux input event device. The kernel holds a tone until
// told otherwise, so a timed tone has its own timer thread that ends it, unless a newer call
// came first.
class PcSpeakerTone final : public ToneDevice {
  public:
    // The speaker when folder has a tone device this user may write to; nullptr otherwise.
    static std::unique_ptr<PcSpeakerTone> OpenIfWritable(
        const std::filesystem::path& folder = kInputDeviceFolder);

    // Sends tone events to an event device opened for writing.
    explicit PcSpeakerTone(FileDescriptor device);
    // Silences the speaker, then ends the timer thread.
    ~PcSpeakerTone() override;
    PcSpeakerTone(const PcSpeakerTone&) = delete;
    PcSpeakerTone& operator=(const PcSpeakerTone&) = delete;

    void StartTone(float frequencyHz) override { Execute(ToneCommand::Start(frequencyHz)); }
    void StopTone() override { Execute(ToneCommand::Stop()); }
    void PlayTone(float frequencyHz, int durationMs) override {
        Execute(ToneCommand::Play(frequencyHz, durationMs));
    }

    ToneOutKind kind() const override { return ToneOutKind::PcSpeaker; }
    bool ok() const override { return true; }
    void SilenceNow() noexcept override;

  private:
    using Clock = std::chrono::steady_clock;

    void Execute(const ToneCommand& command);
    void RunTimer(const std::stop_token& stop);

    FileDescriptor device_;
    std::mutex mutex_;  // orders the writes of callers and timer
    std::condition_variable_any wake_;
    std::uint64_t generation_ = 0;  // counts calls; the timer ends only the tone it waited on
    std::optional<Clock::time_point> deadline_;
    std::jthread timer_;  // last: it stops and joins before the members it uses go away
};

}  // namespace rollavox::tone
