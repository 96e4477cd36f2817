/*
 * Prefers the PC speaker and falls back to the square wave, which is returned without waiting to
 * learn whether the sound card opens.
 */
#include "sound/tone/ToneOutFactory.h"

#include "sound/tone/PcSpeakerTone.h"
#include "sound/tone/SquareWaveTone.h"

namespace rollavox::tone {

std::unique_ptr<ToneDevice> OpenBestToneOut() {
    if (auto speaker = PcSpeakerTone::OpenIfWritable()) {
        return speaker;
    }
    return std::make_unique<SquareWaveTone>();
}

}  // namespace rollavox::tone
