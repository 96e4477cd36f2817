#pragma once

#include <optional>
#include <string>
#include <vector>

#include "midifile/MidiFile.h"

namespace rollavox {

// Each track's name (its first track-name event), decoded, on one line; empty where it has none.
std::vector<std::string> TrackNames(const MidiFile& file);

// The key of the file's first key signature, as "G", "Bb" or "F#m"; nothing without one.
std::optional<std::string> KeyName(const MidiFile& file);

}  // namespace rollavox
