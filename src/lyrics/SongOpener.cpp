#include "lyrics/SongOpener.h"

#include "lyrics/LyricsText.h"
#include "platform/FileExists.h"

namespace rollavox {

void SongOpener::OpenClicked() {
    state_.currentStep = 0;
    state_.lastNoteStep = 0;
    transport_.ShowSituation(TransportSituation::Choosing);
    const std::string name = chooseRoll_();
    if (FileExists(name)) {
        roll_.SetSongPath(name);
        lyrics_.SetLyricsText(BuildLyricsText(roll_));
        sequencer_.ApplySongTempo();
        transport_.ShowSituation(TransportSituation::Opened);
    } else {
        // A cancel or a name that cannot be read is not reported; the old roll stays open.
        transport_.ShowSituation(TransportSituation::Idle);
        lyrics_.ShowIdleText();
    }
}

}  // namespace rollavox
