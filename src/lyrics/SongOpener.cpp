/*
 * Opens a song picked in the dialog or named by a caller. Both ways zero the step counters and
 * announce the choice to the player before the shared Open, which ends in either RollOpened or
 * OpenCancelled.
 */
#include "lyrics/SongOpener.h"

#include "lyrics/LyricsText.h"
#include "platform/FileExists.h"

namespace rollavox {

void SongOpener::OpenClicked() {
    parts_.state.currentStep = 0;
    parts_.state.lastNoteStep = 0;
    parts_.player.ChoosingRoll();
    Open(parts_.chooseRoll());
}

void SongOpener::OpenNamed(const std::filesystem::path& file) {
    if (!IsSongFileName(file)) {
        parts_.tell(kNotASong);
        return;
    }
    if (!FileExists(file)) {
        parts_.tell(kUnreadable);
        return;
    }
    // Reached only after both checks, so a refused file does not interrupt the current song.
    parts_.player.ResetClicked();
    parts_.state.currentStep = 0;
    parts_.state.lastNoteStep = 0;
    parts_.player.ChoosingRoll();
    Open(file.string());
}

void SongOpener::Open(const std::string& chosen) {
    if (const auto roll = RollToOpen(chosen)) {
        // The path must be set first, because the lyrics text is built from this same roll.
        parts_.roll.SetSongPath(*roll);
        parts_.lyrics.SetLyricsText(BuildLyricsText(parts_.roll));
        parts_.player.RollOpened();
    } else {
        // The old roll stays open.
        parts_.player.OpenCancelled();
        parts_.lyrics.ShowIdleText();
    }
}

std::optional<std::filesystem::path> SongOpener::RollToOpen(const std::string& chosen) {
    // A cancel or a name that cannot be read is not reported.
    if (!FileExists(chosen)) {
        return std::nullopt;
    }
    // Only MIDI names are converted; any other readable file is passed on as the roll itself.
    if (!IsMidiFileName(chosen)) {
        return chosen;
    }
    auto roll = parts_.songs.RollFor(chosen);
    if (auto* failure = std::get_if<ImportFailure>(&roll)) {
        parts_.tell(failure->message);
        return std::nullopt;
    }
    return std::get<std::filesystem::path>(std::move(roll));
}

}  // namespace rollavox
