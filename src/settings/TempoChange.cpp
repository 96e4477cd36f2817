/*
 * Faster lowers the shared tempo offset, Slower raises it, and the player is told afterwards.
 */
#include "settings/TempoChange.h"

namespace rollavox {

void TempoChange::Change(TempoDirection direction) {
    checked_ = direction;
    state_.tempoOffset += direction == TempoDirection::Faster ? -kStepMs : kStepMs;
    player_.TempoOffsetChanged();
}

}  // namespace rollavox
