#pragma once

#include <string_view>

namespace rollavox::sound_libraries {

// Call before creating any FluidSynth, RtMidi or JACK client. FluidSynth's errors still reach
// stderr; the chatter of FluidSynth, JACK, ALSA and RtMidi (warnings, "server not running" on
// every listing of a machine without JACK) is dropped unless ROLLAVOX_SOUND_LOG is set. A JACK
// server is never started on our behalf: listing ports must not launch one.
void Prepare();

// A library's informational or warning text: shown only when ROLLAVOX_SOUND_LOG is set.
void Chatter(std::string_view source, std::string_view text);

// While one lives, FluidSynth's errors on this thread are chatter too: for tries that are
// expected to fail, such as reopening the audio every second while its server is away.
class ErrorsAsChatter {
  public:
    ErrorsAsChatter();
    ~ErrorsAsChatter();
    ErrorsAsChatter(const ErrorsAsChatter&) = delete;
    ErrorsAsChatter& operator=(const ErrorsAsChatter&) = delete;
};

}  // namespace rollavox::sound_libraries
