#include "sound/tone/ToneStream.h"

#include <algorithm>

namespace rollavox::tone {

void ToneStream::Fill(std::span<float> frames) noexcept {
    if (const auto command = commands_.Take()) {
        synth_.Apply(*command);
    }
    const bool wasSilent = synth_.silent();
    synth_.Render(frames);
    const int quiet = quietBlocks_.load(std::memory_order_relaxed);
    // A block that began silent and stayed so adds to the quiet count; any sound resets it.
    quietBlocks_.store(wasSilent && synth_.silent() ? std::min(quiet + 1, kManyBlocks) : 0,
                       std::memory_order_release);
}

}  // namespace rollavox::tone
