#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "sound/devices/FluidHandles.h"
#include "sound/devices/FrameSchedule.h"
#include "sound/devices/SoundFontCandidates.h"
#include "sound/devices/SynthAudio.h"

namespace rollavox {

struct SynthOptions {
    // Tried in order; the first that FluidSynth loads is used.
    std::vector<std::filesystem::path> soundFonts = DefaultSoundFontCandidates();
    // No audio device at all: the sound exists only as what Render returns.
    bool offline = false;
    // What an offline Render takes for the time its sound starts; the steady clock if none.
    const MonotonicClock* offlineClock = nullptr;
    // Silence after which the audio output closes until the next note.
    std::chrono::milliseconds silenceBeforeSleep = SynthAudio::kSilenceBeforeSleep;
};

// The built-in synthesizer (device -1): FluidSynth with a General MIDI SoundFont, playing
// through the system's audio with a short buffer, opened again by itself when the audio's server
// comes back after it went away. Every call answers a midi_result code.
class SynthOutput {
  public:
    explicit SynthOutput(SynthOptions options = {}) : options_(std::move(options)) {}

    // kNoDriver when no candidate SoundFont loads, kAllocated when no audio output opens.
    int Open();
    int Close();
    // At once, after any step message still waiting for its frame.
    int SendShort(std::uint32_t message);
    // A step's message: it sounds latency() after `due` on the sound's own clock, or at once
    // when that time has passed or the clock is not known yet.
    int SendShortAt(std::uint32_t message, Nanoseconds due);
    // Step messages are coming: an output asleep in silence opens now, so that its clock is
    // learned before the first of them is due.
    void ExpectNotes();
    // The bytes between F0 and F7 go to FluidSynth, then the whole synth is reset: FluidSynth
    // acts on only some of the system-on messages, and after any of them a player expects a
    // synth in its power-on state.
    int SendLong(std::span<const std::uint8_t> message);
    int Reset();
    // The loudness, 1 the normal level: kept for every later Open, applied at once when open.
    void SetVolume(double scale);

    // Offline only: the next frames of sound, left and right interleaved, taken as a period
    // that starts now. Empty when closed or when an audio device consumes the sound.
    std::vector<float> Render(int frames);

    bool isOpen() const { return synth_ != nullptr; }
    // True while the audio output is gone (its server stopped or restarted) and not yet back.
    bool soundLost() const { return audio_ && audio_->soundLost(); }
    const std::filesystem::path& soundFontPath() const { return soundFontPath_; }
    double soundFontLoadMs() const { return soundFontLoadMs_; }
    // Period size x periods / sample rate, as FluidSynth's settings hold them once the driver
    // is open. Under JACK the server's own buffer applies instead.
    double latencyMs() const { return latencyMs_; }
    double sampleRate() const { return sampleRate_; }
    // How long after its due time a step's message sounds: the largest audio period so far
    // plus a margin for a late timer.
    Nanoseconds stepLatency() const { return schedule_ ? schedule_->latency() : kStepLateMargin; }

  private:
    void WakeForNote(std::uint32_t message);

    SynthOptions options_;
    // Declared so that destruction stops the audio first and frees the settings last.
    fluid::SettingsPtr settings_;
    fluid::SynthPtr synth_;
    std::unique_ptr<FrameSchedule> schedule_;
    std::unique_ptr<SynthAudio> audio_;
    std::filesystem::path soundFontPath_;
    double soundFontLoadMs_ = 0.0;
    double latencyMs_ = 0.0;
    double sampleRate_ = 0.0;
    double volume_ = 1.0;
};

}  // namespace rollavox
