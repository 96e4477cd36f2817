#pragma once

#include "sound/tone/SdlAudioOutput.h"
#include "sound/tone/ToneDevice.h"
#include "sound/tone/ToneStream.h"

namespace rollavox::tone {

// The speaker tone as a square wave through the sound card, for systems without a PC speaker
// device. Calls return at once; the tone follows within one audio buffer.
class SquareWaveTone final : public ToneDevice {
  public:
    static constexpr int kSampleRate = 48000;
    // About 5 ms: quick enough for playing keys, large enough not to underrun.
    static constexpr int kBufferFrames = 256;

    SquareWaveTone();
    // Lets a sounding tone fade out before the device closes.
    ~SquareWaveTone() override;
    SquareWaveTone(const SquareWaveTone&) = delete;
    SquareWaveTone& operator=(const SquareWaveTone&) = delete;

    void StartTone(float frequencyHz) override { stream_.Post(ToneCommand::Start(frequencyHz)); }
    void StopTone() override { stream_.Post(ToneCommand::Stop()); }
    void PlayTone(float frequencyHz, int durationMs) override {
        stream_.Post(ToneCommand::Play(frequencyHz, durationMs));
    }

    ToneOutKind kind() const override { return ToneOutKind::SquareWave; }
    bool ok() const override { return audio_.ok(); }
    void SilenceNow() noexcept override { stream_.Post(ToneCommand::Stop()); }

    // Whether the last audio buffer had sound in it.
    bool sounding() const { return stream_.sounding(); }

  private:
    ToneStream stream_{kSampleRate};
    SdlAudioOutput audio_{kSampleRate, kBufferFrames, stream_};  // last: stops first
};

}  // namespace rollavox::tone
