#pragma once

#include <chrono>

#include "platform/Clock.h"

namespace rollavox {

// How late a step's timer and its handling may run and its notes still sound on time, on an
// output that places them on its own clock: well past what a busy desktop keeps a step waiting,
// and still short beside the sound's own buffer.
inline constexpr Nanoseconds kStepLateMargin = std::chrono::milliseconds(6);

}  // namespace rollavox
