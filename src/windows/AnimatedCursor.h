#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace rollavox {

struct CursorFrame {
    int width = 0;
    int height = 0;
    int hotspotX = 0;
    int hotspotY = 0;
    std::vector<std::uint32_t> argb;  // 0xAARRGGBB, top row first
};

// An animated cursor: its frames and the steps that show them, each for a number of
// sixtieths of a second.
struct AnimatedCursor {
    struct Step {
        int frame;
        int jiffies;
    };
    std::vector<CursorFrame> frames;
    std::vector<Step> steps;
};

// Reads a RIFF "ACON" animated cursor whose frames are icon or cursor images of 1, 4, 8, 24
// or 32 bits a pixel. Anything broken (truncated, chunks that overrun their parent, no frames,
// a step naming a missing frame) gives nothing.
std::optional<AnimatedCursor> ReadAnimatedCursor(std::span<const std::uint8_t> bytes);

}  // namespace rollavox
