#pragma once

#include <filesystem>
#include <functional>

#include "settings/OutputSelection.h"
#include "sound/MidiBackend.h"
#include "sound/ToneOut.h"

namespace rollavox {

// What the program takes from the system; the real program and its tests hand in their own.
struct AppServices {
    MidiBackend& midiBackend;
    ToneOut& tone;
    int platformFamily;
    std::filesystem::path programFolder;
    Dialogs& dialogs;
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
    // The file dialog for OPEN; an empty path when cancelled.
    std::function<std::string(const std::filesystem::path& folder)> chooseRoll;
};

}  // namespace rollavox
