#include "sound/devices/SynthOutput.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <system_error>

#include "sound/MidiResult.h"
#include "sound/devices/DeviceMessages.h"
#include "sound/devices/FluidShortMessage.h"
#include "sound/devices/SoundLibraries.h"

namespace rollavox {
namespace {

// 256 x 2 frames at 44.1 kHz is about 12 ms: short enough that a key press sounds at once,
// long enough not to crackle on an ordinary desktop.
constexpr int kPeriodSize = 256;
constexpr int kPeriods = 2;
// FluidSynth's own default of 0.2 leaves a song some 12 dB quieter than other players; 0.5
// keeps a full chord with reverb clear of clipping.
// That is the normal level; the settings window's master volume scales it.
constexpr double kGain = 0.5;

struct LoadedSoundFont {
    std::filesystem::path path;
    double loadMs;
};

std::optional<LoadedSoundFont> LoadFirstSoundFont(
    fluid_synth_t* synth, const std::vector<std::filesystem::path>& candidates) {
    for (const std::filesystem::path& candidate : candidates) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(candidate, error)) {
            continue;  // absent is the normal case for most of the list
        }
        const auto start = std::chrono::steady_clock::now();
        if (fluid_synth_sfload(synth, candidate.c_str(), 1) != FLUID_FAILED) {
            const std::chrono::duration<double, std::milli> took =
                std::chrono::steady_clock::now() - start;
            return LoadedSoundFont{candidate, took.count()};
        }
    }
    return std::nullopt;
}

}  // namespace

int SynthOutput::Open() {
    Close();
    sound_libraries::Prepare();
    fluid::SettingsPtr settings{new_fluid_settings()};
    if (!settings) {
        return midi_result::kNoMemory;
    }
    fluid_settings_setint(settings.get(), "audio.period-size", kPeriodSize);
    fluid_settings_setint(settings.get(), "audio.periods", kPeriods);
    fluid_settings_setnum(settings.get(), "synth.gain", kGain * volume_);
    // Only the samples of the instruments in use are read into memory, as a channel selects
    // them: a large SoundFont then loads at once and costs little (FluidR3's 141 MB of samples
    // would otherwise all be read at the start, taking a quarter of a second).
    fluid_settings_setint(settings.get(), "synth.dynamic-sample-loading", 1);
    fluid::SynthPtr synth{new_fluid_synth(settings.get())};
    if (!synth) {
        return midi_result::kNoMemory;
    }
    const std::optional<LoadedSoundFont> soundFont =
        LoadFirstSoundFont(synth.get(), options_.soundFonts);
    if (!soundFont) {
        return midi_result::kNoDriver;
    }
    double sampleRate = 0.0;
    fluid_settings_getnum(settings.get(), "synth.sample-rate", &sampleRate);
    auto schedule =
        std::make_unique<FrameSchedule>(sampleRate, fluid_synth_get_internal_bufsize(synth.get()));
    std::unique_ptr<SynthAudio> audio;
    if (!options_.offline) {
        audio =
            SynthAudio::Open(settings.get(), synth.get(), *schedule, options_.silenceBeforeSleep);
        if (!audio) {
            return midi_result::kAllocated;
        }
    }
    // Read back rather than assumed: FluidSynth keeps its own value where it refuses ours.
    int periodSize = 0;
    int periods = 0;
    fluid_settings_getint(settings.get(), "audio.period-size", &periodSize);
    fluid_settings_getint(settings.get(), "audio.periods", &periods);

    settings_ = std::move(settings);
    synth_ = std::move(synth);
    schedule_ = std::move(schedule);
    audio_ = std::move(audio);
    soundFontPath_ = soundFont->path;
    soundFontLoadMs_ = soundFont->loadMs;
    sampleRate_ = sampleRate;
    latencyMs_ = sampleRate > 0.0 ? 1000.0 * periodSize * periods / sampleRate : 0.0;
    return midi_result::kOk;
}

int SynthOutput::Close() {
    if (!synth_) {
        return midi_result::kInvalidHandle;
    }
    audio_.reset();
    schedule_.reset();
    synth_.reset();
    settings_.reset();
    return midi_result::kOk;
}

int SynthOutput::SendShort(std::uint32_t message) {
    if (!synth_) {
        return midi_result::kInvalidHandle;
    }
    WakeForNote(message);
    int result = midi_result::kOk;
    schedule_->PlayAtOnce(message, [&result, synth = synth_.get()](std::uint32_t played) {
        result = fluid::SendShortMessage(synth, played);
    });
    return result;  // the last one played: this message's
}

int SynthOutput::SendShortAt(std::uint32_t message, Nanoseconds due) {
    if (!synth_) {
        return midi_result::kInvalidHandle;
    }
    WakeForNote(message);
    return schedule_->Place(message, due) ? midi_result::kOk : SendShort(message);
}

void SynthOutput::ExpectNotes() {
    if (audio_) {
        audio_->Wake();
    }
}

// Only a note needs the sound; the synth keeps every other change without it.
void SynthOutput::WakeForNote(std::uint32_t message) {
    const bool noteOn = (message & 0xF0U) == 0x90U && ((message >> 16U) & 0x7FU) != 0;
    if (noteOn && audio_) {
        audio_->Wake();
    }
}

int SynthOutput::SendLong(std::span<const std::uint8_t> message) {
    if (!synth_) {
        return midi_result::kInvalidHandle;
    }
    if (!IsCompleteSysEx(message)) {
        return midi_result::kError;
    }
    schedule_->DropWaiting();  // the reset below silences them anyway
    const auto body = message.subspan(1, message.size() - 2);
    if (fluid_synth_sysex(synth_.get(), reinterpret_cast<const char*>(body.data()),
                          static_cast<int>(body.size()), nullptr, nullptr, nullptr,
                          0) != FLUID_OK) {
        return midi_result::kError;
    }
    fluid_synth_system_reset(synth_.get());
    return midi_result::kOk;
}

int SynthOutput::Reset() {
    if (!synth_) {
        return midi_result::kInvalidHandle;
    }
    schedule_->DropWaiting();
    for (std::uint32_t message : SilencingMessages()) {
        fluid::SendShortMessage(synth_.get(), message);
    }
    return midi_result::kOk;
}

void SynthOutput::SetVolume(double scale) {
    volume_ = std::max(scale, 0.0);
    if (synth_) {
        fluid_synth_set_gain(synth_.get(), static_cast<float>(kGain * volume_));
    }
}

std::vector<float> SynthOutput::Render(int frames) {
    if (!synth_ || !options_.offline || frames <= 0) {
        return {};
    }
    // Through the renderer that feeds the audio, so tests hear what the speakers would.
    const auto count = static_cast<std::size_t>(frames);
    std::vector<float> left(count);
    std::vector<float> right(count);
    const Nanoseconds now =
        options_.offlineClock ? options_.offlineClock->Now() : SteadyClock().Now();
    SynthAudio::RenderScheduled(synth_.get(), *schedule_, now, frames, left.data(), right.data());
    std::vector<float> samples(2 * count);
    for (std::size_t i = 0; i < count; ++i) {
        samples[2 * i] = left[i];
        samples[2 * i + 1] = right[i];
    }
    return samples;
}

}  // namespace rollavox
