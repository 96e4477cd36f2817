#pragma once

#include "songmaker/ListeningPlayer.h"
#include "songmaker/Metronome.h"
#include "songmaker/SongMaking.h"
#include "support/FakeTime.h"
#include "support/SoundRig.h"
#include "support/TempFolder.h"

namespace rollavox::testing {

// The Song Maker's work on a fake clock: its clicks into the recording backend, its songs into a
// temporary folder and what it plays into a listening player.
struct SongMakingRig {
    FakeClock time;
    FakeTimer timer;
    SoundRig rig{&time};
    PlaybackState state;
    Metronome metronome{{rig.midi, rig.tone, state, time, timer}};
    ListeningPlayer player{time};
    TempFolder folder;
    SongFolder songs{folder / "songs"};
    SongMaking making{{metronome, player, songs, time}};
};

}  // namespace rollavox::testing
