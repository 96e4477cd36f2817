/*
 * Gives each kind of tone output its readable name, and an empty view for a value outside the
 * enum.
 */
#include "sound/tone/ToneDevice.h"

namespace rollavox::tone {

std::string_view ToneOutName(ToneOutKind kind) {
    switch (kind) {
        case ToneOutKind::PcSpeaker:
            return "PC speaker";
        case ToneOutKind::SquareWave:
            return "square wave through the sound card";
    }
    return {};
}

}  // namespace rollavox::tone
