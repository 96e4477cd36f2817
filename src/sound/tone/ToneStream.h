#pragma once

#include <atomic>
#include <span>

#include "sound/tone/FrameSource.h"
#include "sound/tone/SquareWaveSynth.h"
#include "sound/tone/ToneCommand.h"
#include "sound/tone/ToneCommandSlot.h"

namespace rollavox::tone {

// The square-wave synth between two threads: any thread posts commands, the audio thread
// fills frames. The two meet only in atomics, so the audio thread never waits for the caller.
// A command takes effect at the start of the next filled block.
class ToneStream final : public FrameSource {
  public:
    explicit ToneStream(int sampleRate) : synth_(sampleRate) {}

    // Async-signal-safe.
    void Post(const ToneCommand& command) noexcept { commands_.Post(command); }
    void Fill(std::span<float> frames) noexcept override;

    // Whether the last filled block had sound in it.
    bool sounding() const noexcept { return quietBlocks_.load(std::memory_order_acquire) == 0; }
    // True when every command has been taken and the last `blocks` blocks were silent, so
    // whatever the device still buffers is silence too.
    bool settled(int blocks) const noexcept {
        return !commands_.pending() && quietBlocks_.load(std::memory_order_acquire) >= blocks;
    }
    // A command posted and not yet taken by the audio thread.
    bool commandWaiting() const noexcept { return commands_.pending(); }
    int fadeFrames() const { return synth_.fadeFrames(); }

  private:
    static constexpr int kManyBlocks = 1 << 20;  // counting stops here; "quiet long enough"

    ToneCommandSlot commands_;
    SquareWaveSynth synth_;  // touched by the audio thread only, once filling has begun
    std::atomic<int> quietBlocks_{kManyBlocks};
};

}  // namespace rollavox::tone
