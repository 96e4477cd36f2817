#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "import/RollText.h"
#include "songmaker/SongRecording.h"
#include "songmaker/SungLines.h"

namespace rollavox {

// What the user names a song by, UTF-8.
struct SongNaming {
    std::string title;
    std::optional<std::string> key;  // "G", "Bb", ...; none when the user picks none
};

// The roll of a made song: the header, the words on lines 1, 3, 5, ... (each lit line scrolls
// the box by two, as in the shipped songs), every step that starts a note or lights a line, and
// the velocities where they change.
RollContent MakeRoll(const SongNaming& naming, const SongRecording& recording,
                     const SungLines& words);

// A file name for the song, without its extension: the title without the characters a file
// name cannot hold or a folder listing hides, "Song" when nothing is left.
std::string SongFileStem(std::string_view title);

}  // namespace rollavox
