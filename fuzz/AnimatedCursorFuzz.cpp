// The animated cursor reader over arbitrary bytes: it answers nothing or a cursor whose every
// frame has as many pixels as its size says and whose every step names a frame for a while.
#include <cstdint>
#include <cstdlib>

#include "windows/AnimatedCursor.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto cursor = rollavox::ReadAnimatedCursor({data, size});
    if (!cursor) {
        return 0;
    }
    if (cursor->frames.empty() || cursor->steps.empty()) {
        std::abort();
    }
    for (const auto& frame : cursor->frames) {
        if (frame.width <= 0 || frame.height <= 0 ||
            frame.argb.size() != static_cast<std::size_t>(frame.width) * frame.height) {
            std::abort();
        }
    }
    for (const auto& step : cursor->steps) {
        if (step.frame < 0 || static_cast<std::size_t>(step.frame) >= cursor->frames.size() ||
            step.jiffies < 1) {
            std::abort();
        }
    }
    return 0;
}
