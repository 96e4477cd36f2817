#pragma once

#include <cstdint>

#include "platform/UniqueHandle.h"
#include "sound/tone/FrameSource.h"

namespace rollavox::tone {

namespace sdl {
// Kept out of line so that users of this header need no SDL headers.
void QuitSubsystems(std::uint32_t flags);
void CloseDevice(std::uint32_t device);
using Subsystems = UniqueHandle<std::uint32_t, 0u, &QuitSubsystems>;
using Device = UniqueHandle<std::uint32_t, 0u, &CloseDevice>;
// SDL's audio subsystem alone; invalid when no audio driver of SDL works here.
Subsystems InitAudio();
// What SDL keeps for the calling thread (its last error, for one) is freed only by this; a
// thread of ours that used SDL calls it before it ends.
void ForgetThisThread();
}  // namespace sdl

// The default sound card through SDL's audio subsystem (nothing else of SDL): mono float
// frames at a fixed rate, filled by the source on SDL's audio thread. SDL converts to what
// the card wants. Opening may fail (no sound card, or the subsystem given is not valid): then
// ok() is false and nothing plays. The device starts paused so that the source can be made
// ready first. The subsystem must outlive the output.
class SdlAudioOutput {
  public:
    SdlAudioOutput(const sdl::Subsystems& subsystems, int sampleRate, int bufferFrames,
                   FrameSource& source);
    SdlAudioOutput(const SdlAudioOutput&) = delete;
    SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

    bool ok() const { return device_.valid(); }
    void Resume();

  private:
    static void Callback(void* userdata, std::uint8_t* stream, int length);

    FrameSource& source_;
    sdl::Device device_;
};

}  // namespace rollavox::tone
