#include "sound/tone/SdlAudioOutput.h"

#include <SDL.h>

#include <span>

namespace rollavox::tone {

namespace sdl {

void QuitSubsystems(std::uint32_t flags) {
    SDL_QuitSubSystem(flags);
}
void CloseDevice(std::uint32_t device) {
    SDL_CloseAudioDevice(device);
}

Subsystems InitAudio() {
    // SDL would otherwise take over SIGINT and SIGTERM (to post quit events nobody reads
    // here), and the program could no longer be interrupted.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    return Subsystems(SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 ? SDL_INIT_AUDIO : 0);
}

void ForgetThisThread() {
    SDL_TLSCleanup();
}

}  // namespace sdl

namespace {

// The device comes back paused.
sdl::Device OpenDevice(const sdl::Subsystems& subsystems, int sampleRate, int bufferFrames,
                       SDL_AudioCallback callback, void* userdata) {
    if (!subsystems.valid()) {
        return {};
    }
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = 1;
    wanted.samples = static_cast<Uint16>(bufferFrames);
    wanted.callback = callback;
    wanted.userdata = userdata;
    // Rate, format and channels stay as asked (SDL converts); the buffer may follow the card.
    return sdl::Device(
        SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, SDL_AUDIO_ALLOW_SAMPLES_CHANGE));
}

}  // namespace

SdlAudioOutput::SdlAudioOutput(const sdl::Subsystems& subsystems, int sampleRate, int bufferFrames,
                               FrameSource& source)
    : source_(source), device_(OpenDevice(subsystems, sampleRate, bufferFrames, &Callback, this)) {}

void SdlAudioOutput::Resume() {
    if (ok()) {
        SDL_PauseAudioDevice(device_.get(), 0);
    }
}

void SdlAudioOutput::Callback(void* userdata, std::uint8_t* stream, int length) {
    // The format was fixed at opening: the stream holds mono 32-bit floats.
    auto* const frames = reinterpret_cast<float*>(stream);
    static_cast<SdlAudioOutput*>(userdata)->source_.Fill(
        std::span<float>(frames, static_cast<std::size_t>(length) / sizeof(float)));
}

}  // namespace rollavox::tone
