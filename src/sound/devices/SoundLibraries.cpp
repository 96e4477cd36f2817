/*
 * Routes the log callbacks of FluidSynth, JACK and ALSA through one filter to stderr. Prepare
 * installs them once per process; from then on the libraries call them, and everything but
 * FluidSynth's panics and errors shows only when the environment asks for it. A per-thread count,
 * raised by living ErrorsAsChatter objects, puts those errors under the same filter.
 */
#include "sound/devices/SoundLibraries.h"

#include <alsa/asoundlib.h>
#include <fluidsynth.h>
#include <jack/jack.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace rollavox::sound_libraries {
namespace {

// A count rather than a flag, so that guards can nest: with two alive, the end of the inner one
// leaves 1 and errors stay chatter.
thread_local int errorsAsChatter = 0;

bool ChatterWanted() {
    // Read once, at the first call; a later change of the variable has no effect. Set but empty
    // still counts as wanted.
    static const bool wanted = std::getenv("ROLLAVOX_SOUND_LOG") != nullptr;
    return wanted;
}

void FluidError(int level, const char* message, void* /*data*/) {
    if (errorsAsChatter > 0) {
        Chatter("fluidsynth", message);
        return;
    }
    std::fprintf(stderr, "fluidsynth: %s: %s\n", level == FLUID_PANIC ? "panic" : "error", message);
}

void FluidChatter(int /*level*/, const char* message, void* /*data*/) {
    Chatter("fluidsynth", message);
}

void JackChatter(const char* message) {
    Chatter("jack", message);
}

void AlsaChatter(const char* file, int line, const char* function, int err, const char* format,
                 ...) {
    if (!ChatterWanted()) {
        return;
    }
    char text[512];
    va_list arguments;
    va_start(arguments, format);
    // A longer text is cut to 511 characters and its terminator.
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    std::fprintf(stderr, "alsa: %s:%d (%s) %s\n", file, line, function, text);
}

void RouteLogs() {
    fluid_set_log_function(FLUID_PANIC, FluidError, nullptr);
    fluid_set_log_function(FLUID_ERR, FluidError, nullptr);
    fluid_set_log_function(FLUID_WARN, FluidChatter, nullptr);
    fluid_set_log_function(FLUID_INFO, FluidChatter, nullptr);
    fluid_set_log_function(FLUID_DBG, FluidChatter, nullptr);
    jack_set_error_function(JackChatter);
    jack_set_info_function(JackChatter);
    snd_lib_error_set_handler(AlsaChatter);
}

}  // namespace

void Prepare() {
    static std::once_flag routed;
    std::call_once(routed, RouteLogs);
    // FluidSynth's JACK audio driver opens its client without JackNoStartServer, so only the
    // environment stops it. Set before each client rather than once, in case it was cleared.
    setenv("JACK_NO_START_SERVER", "1", 0);
}

void Chatter(std::string_view source, std::string_view text) {
    if (ChatterWanted()) {
        std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(source.size()), source.data(),
                     static_cast<int>(text.size()), text.data());
    }
}

ErrorsAsChatter::ErrorsAsChatter() {
    ++errorsAsChatter;
}

ErrorsAsChatter::~ErrorsAsChatter() {
    --errorsAsChatter;
}

}  // namespace rollavox::sound_libraries
