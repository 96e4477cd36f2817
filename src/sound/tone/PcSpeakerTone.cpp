#include "sound/tone/PcSpeakerTone.h"

#include <linux/input.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

namespace rollavox::tone {
namespace {

// The highest pitch the kernel's speaker driver takes.
constexpr float kHighestToneHz = 32767;

// Sets the speaker to frequencyHz; 0 silences it. Only write(2): async-signal-safe.
void WriteTone(int device, int frequencyHz) noexcept {
    input_event event{};
    event.type = EV_SND;
    event.code = SND_TONE;
    event.value = frequencyHz;
    // Nothing useful can be done when the device has gone; the next call tries again.
    [[maybe_unused]] const ssize_t written = ::write(device, &event, sizeof event);
}

int ToneValue(const ToneCommand& command) {
    if (command.kind == ToneCommand::Kind::Stop) {
        return 0;
    }
    return static_cast<int>(std::lround(std::min(command.frequencyHz, kHighestToneHz)));
}

}  // namespace

std::unique_ptr<PcSpeakerTone> PcSpeakerTone::OpenIfWritable(const std::filesystem::path& folder) {
    FileDescriptor device = OpenToneEventDevice(folder);
    if (!device.valid()) {
        return nullptr;
    }
    return std::make_unique<PcSpeakerTone>(std::move(device));
}

PcSpeakerTone::PcSpeakerTone(FileDescriptor device)
    : device_(std::move(device)), timer_([this](const std::stop_token& stop) { RunTimer(stop); }) {}

PcSpeakerTone::~PcSpeakerTone() {
    Execute(ToneCommand::Stop());
}

void PcSpeakerTone::SilenceNow() noexcept {
    WriteTone(device_.get(), 0);
}

void PcSpeakerTone::Execute(const ToneCommand& command) {
    const std::lock_guard lock(mutex_);
    ++generation_;
    deadline_.reset();
    if (command.kind == ToneCommand::Kind::Play) {
        deadline_ = Clock::now() + std::chrono::milliseconds(command.durationMs);
    }
    WriteTone(device_.get(), ToneValue(command));
    wake_.notify_one();
}

void PcSpeakerTone::RunTimer(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (!stop.stop_requested()) {
        const std::uint64_t waitedOn = generation_;
        const auto newerCall = [&] { return generation_ != waitedOn; };
        if (!deadline_) {
            wake_.wait(lock, stop, newerCall);
            continue;
        }
        // A copy: the wait reads it while the lock is released and callers may change deadline_.
        const Clock::time_point deadline = *deadline_;
        if (!wake_.wait_until(lock, stop, deadline, newerCall) && !stop.stop_requested()) {
            // The duration ran out and no call came since: end the tone.
            WriteTone(device_.get(), 0);
            deadline_.reset();
        }
    }
}

}  // namespace rollavox::tone
