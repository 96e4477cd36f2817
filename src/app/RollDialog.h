#pragma once

#include <QFileDialog>
#include <filesystem>
#include <memory>
#include <string>

namespace rollavox {

// The OPEN dialog, "Select a Rollavox Roll": rolls, MIDI and karaoke files in any case, starting
// in the folder, with the user's song folder beside it in the sidebar.
std::unique_ptr<QFileDialog> MakeRollDialog(const std::filesystem::path& folder,
                                            const std::filesystem::path& songFolder);

// Shows the dialog and waits; an empty path when the user cancels.
std::string ChooseRoll(const std::filesystem::path& folder,
                       const std::filesystem::path& songFolder);

}  // namespace rollavox
