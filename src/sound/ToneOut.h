#pragma once

namespace rollavox {

// The one-voice speaker tone. One tone sounds at a time: a new tone replaces the old.
// A frequency of 0 or below is silence.
class ToneOut {
  public:
    virtual ~ToneOut() = default;
    // Sounds until StopTone or the next tone.
    virtual void StartTone(float frequencyHz) = 0;
    // Silences whatever sounds; harmless when nothing does.
    virtual void StopTone() = 0;
    // Sounds for durationMs, or until StopTone or the next tone.
    virtual void PlayTone(float frequencyHz, int durationMs) = 0;
};

}  // namespace rollavox
