#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "app/ProgramFiles.h"
#include "platform/Clock.h"
#include "settings/OutputSelection.h"
#include "sound/MidiBackend.h"
#include "sound/MidiInput.h"
#include "sound/ToneOut.h"

namespace rollavox {

// The program's timers, by the names they are made with.
namespace timer_names {
inline constexpr std::string_view kStep = "step";
inline constexpr std::string_view kTail = "tail";  // note-offs after the end of a song
inline constexpr std::string_view kTempoResume = "tempo resume";
inline constexpr std::string_view kIntro = "intro";
inline constexpr std::string_view kMotion = "motion";
inline constexpr std::string_view kExitOffer = "exit offer";
inline constexpr std::string_view kSettingsSave = "settings save";
inline constexpr std::string_view kMetronome = "metronome";
}  // namespace timer_names

// What the program takes from the system; the real program and its tests hand in their own.
struct AppServices {
    MidiBackend& midiBackend;
    ToneOut& tone;
    // Asked once, when first needed: OsVersion's family.
    std::function<int()> platformFamily;
    ProgramFiles files;
    Dialogs& dialogs;
    // The time the program runs on, and the maker of all its timers.
    const MonotonicClock& clock;
    TimerFactory& timers;
    // Each answers false when the program could not be started.
    std::function<bool()> startSoundSettings;
    std::function<bool()> startVolumeControl;
    std::function<bool(const std::filesystem::path&)> openTextFile;
    // From a key to its sound on the built-in synthesizer, in ms; 0 while it is not open.
    std::function<double()> synthLatencyMs;
    // Whether the built-in synthesizer's audio output is gone (its server stopped or restarted)
    // and not yet back; asked on the user-interface thread, answered from an atomic. Not given:
    // never asked.
    std::function<bool()> synthSoundLost = {};
    // Where what the user sets is remembered between runs; none: nothing is remembered.
    std::filesystem::path settingsFile = {};
    // Forget what was remembered and start from the defaults.
    bool resetSettings = false;
    // One line for the user on the console (standard error); not given: nothing is said.
    std::function<void(const std::string&)> tellConsole = {};
    // The file dialog for OPEN, starting in this folder; an empty path when cancelled.
    std::function<std::string(const std::filesystem::path& folder)> chooseRoll;
    // The MIDI input ports a keyboard plays the program from; none: no port is ever listed.
    MidiInputPorts* midiInput = nullptr;
};

}  // namespace rollavox
