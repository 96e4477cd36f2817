#pragma once

#include <functional>
#include <optional>
#include <string>

#include "lyrics/SongFolder.h"
#include "playback/LyricsView.h"
#include "playback/PlaybackState.h"
#include "playback/SongPlayer.h"
#include "playback/SongRoll.h"

namespace rollavox {

struct SongOpenerParts {
    SongRoll& roll;
    PlaybackState& state;
    SongPlayer& player;
    LyricsView& lyrics;
    // Where MIDI and karaoke files become rolls.
    SongFolder& songs;
    // Shows the file dialog; an empty path when the user cancels.
    std::function<std::string()> chooseRoll;
    // Tells the user why a chosen file cannot be played.
    std::function<void(const std::string&)> tell;
};

// OPEN on the main window: the file dialog, then the roll's title and words in the box. A MIDI or
// karaoke file opens as the roll made from it.
class SongOpener {
  public:
    explicit SongOpener(SongOpenerParts parts) : parts_(std::move(parts)) {}

    static constexpr const char* kNotASong =
        "Rollavox opens song rolls (.rvx) and MIDI or karaoke files (.mid, .midi, .kar).";
    static constexpr const char* kUnreadable = "The file could not be opened.";

    void OpenClicked();
    // A song named outside the dialog, as OPEN opens it after RESET has stopped a song that
    // plays; one that is not a song file or cannot be read is told, and changes nothing.
    void OpenNamed(const std::filesystem::path& file);

  private:
    void Open(const std::string& chosen);
    // The roll to open for the chosen file; nothing when there is none to open.
    std::optional<std::filesystem::path> RollToOpen(const std::string& chosen);

    SongOpenerParts parts_;
};

}  // namespace rollavox
