#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "midifile/MidiFile.h"

namespace rollavox {

// What an import made, for the one line the user is told and for the tests.
struct ImportSummary {
    std::string title;
    int steps = 0;   // the roll's "Length"
    int stepMs = 0;  // the roll's "Tempo"
    int lines = 0;   // lines of words
    int notes = 0;   // notes placed in the roll
    // Share of the notes whose step starts within a quarter of a step of their real time. Every
    // note goes to its nearest step, within half a step; a quarter tells music that fits the
    // grid from music that is only rounded to it.
    double onTimeShare = 1.0;
    // Where the melody came from and anything the user should know ("verses 2 and 3 left out").
    std::vector<std::string> remarks;
};

struct ImportedRoll {
    std::string text;  // the roll file's bytes: Windows-1252, CR LF line ends
    ImportSummary summary;
};

struct ImportFailure {
    std::string message;  // one sentence for the user
};

// Turns a read MIDI or karaoke file into a roll; stem is the file's name without its extension,
// the title when the file names none.
std::variant<ImportedRoll, ImportFailure> ConvertMidiFile(const MidiFile& file,
                                                          std::string_view stem);

// Reads source, converts it and writes the roll to target whole or not at all; the source is
// never changed.
std::variant<ImportSummary, ImportFailure> ImportSong(const std::filesystem::path& source,
                                                      const std::filesystem::path& target);

// The one line that says what was made.
std::string DescribeImport(const ImportSummary& summary, const std::filesystem::path& target);

}  // namespace rollavox
