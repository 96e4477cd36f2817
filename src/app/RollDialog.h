#pragma once

#include <QFileDialog>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace rollavox {

// A folder of songs as the sidebar names it: both the shipped and the user's own are "songs".
struct SongShelf {
    std::filesystem::path folder;
    QString label;
};

// The OPEN dialog, "Select a Rollavox Roll": rolls, MIDI and karaoke files in any case, starting
// in the folder, with the song folders (the shipped songs, the user's own) beside it in the
// sidebar, each once and under its label.
std::unique_ptr<QFileDialog> MakeRollDialog(const std::filesystem::path& folder,
                                            std::span<const SongShelf> shelves);

// Shows the dialog and waits; an empty path when the user cancels.
std::string ChooseRoll(const std::filesystem::path& folder, std::span<const SongShelf> shelves);

}  // namespace rollavox
