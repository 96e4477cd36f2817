#include "lyrics/SongOpener.h"

#include "lyrics/LyricsText.h"
#include "platform/FileExists.h"

namespace rollavox {

void SongOpener::OpenClicked() {
    state_.currentStep = 0;
    state_.lastNoteStep = 0;
    player_.ChoosingRoll();
    const std::string name = chooseRoll_();
    if (FileExists(name)) {
        roll_.SetSongPath(name);
        lyrics_.SetLyricsText(BuildLyricsText(roll_));
        player_.RollOpened();
    } else {
        // A cancel or a name that cannot be read is not reported; the old roll stays open.
        player_.OpenCancelled();
        lyrics_.ShowIdleText();
    }
}

}  // namespace rollavox
