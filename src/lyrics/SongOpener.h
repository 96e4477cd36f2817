#pragma once

#include <functional>
#include <string>

#include "playback/LyricsView.h"
#include "playback/PlaybackState.h"
#include "playback/SongPlayer.h"
#include "playback/SongRoll.h"

namespace rollavox {

// OPEN on the main window: the file dialog, then the roll's title and words in the box.
class SongOpener {
  public:
    // chooseRoll shows the file dialog and gives an empty path when the user cancels.
    SongOpener(SongRoll& roll, PlaybackState& state, SongPlayer& player, LyricsView& lyrics,
               std::function<std::string()> chooseRoll)
        : roll_(roll),
          state_(state),
          player_(player),
          lyrics_(lyrics),
          chooseRoll_(std::move(chooseRoll)) {}

    void OpenClicked();

  private:
    SongRoll& roll_;
    PlaybackState& state_;
    SongPlayer& player_;
    LyricsView& lyrics_;
    std::function<std::string()> chooseRoll_;
};

}  // namespace rollavox
