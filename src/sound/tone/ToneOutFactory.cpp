#include "sound/tone/ToneOutFactory.h"

#include "sound/tone/PcSpeakerTone.h"
#include "sound/tone/SquareWaveTone.h"
#include "sound/tone/ToneEventDevice.h"

namespace rollavox::tone {

std::unique_ptr<ToneDevice> OpenBestToneOut() {
    if (auto speaker = PcSpeakerTone::OpenIfWritable()) {
        return speaker;
    }
    return std::make_unique<SquareWaveTone>();
}

bool CanOpenToneOut() {
    return OpenToneEventDevice().valid() || SquareWaveTone::CanOpen();
}

}  // namespace rollavox::tone
