#pragma once

#include <QTemporaryFile>

#include "lyrics/SongOpener.h"
#include "playback/SongPlayer.h"
#include "songmaker/SongMaking.h"

namespace rollavox {

// The song being made, played by the one player as OPEN and PLAY would play it in the main
// window: its roll is written to a file of its own in the temporary folder, gone with the program.
class MadeSongPlayback final : public MadeSongPlayer {
  public:
    MadeSongPlayback(SongOpener& opener, SongPlayer& player);

    bool Play(const RollContent& roll) override;
    void Stop() override;
    int StepNearest(Nanoseconds at) const override;

  private:
    SongOpener& opener_;
    SongPlayer& player_;
    QTemporaryFile file_;
};

}  // namespace rollavox
