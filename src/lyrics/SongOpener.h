#pragma once

#include <functional>
#include <string>

#include "playback/LyricsView.h"
#include "playback/PlaybackState.h"
#include "playback/SongRoll.h"
#include "playback/StepSequencer.h"
#include "playback/Transport.h"

namespace rollavox {

// OPEN on the main window: the file dialog, then the roll's title and words in the box.
class SongOpener {
  public:
    // chooseRoll shows the file dialog and gives an empty path when the user cancels.
    SongOpener(SongRoll& roll, PlaybackState& state, StepSequencer& sequencer, Transport& transport,
               LyricsView& lyrics, std::function<std::string()> chooseRoll)
        : roll_(roll),
          state_(state),
          sequencer_(sequencer),
          transport_(transport),
          lyrics_(lyrics),
          chooseRoll_(std::move(chooseRoll)) {}

    void OpenClicked();

  private:
    SongRoll& roll_;
    PlaybackState& state_;
    StepSequencer& sequencer_;
    Transport& transport_;
    LyricsView& lyrics_;
    std::function<std::string()> chooseRoll_;
};

}  // namespace rollavox
