#pragma once

#include <algorithm>
#include <cstdint>

namespace rollavox::tone {

// One call on a tone output, already reduced to what it means: a frequency of 0 or below (the
// program passes -1 for a note without one), not a number, or a duration of 0 or below is
// silence. Both real outputs execute these, so they agree on that reading.
struct ToneCommand {
    enum class Kind : std::uint8_t { Start = 1, Stop = 2, Play = 3 };

    // Long enough for any tone, short enough to travel packed in one atomic word.
    static constexpr int kMaxDurationMs = (1 << 30) - 1;

    Kind kind = Kind::Stop;
    float frequencyHz = 0;
    int durationMs = 0;

    static constexpr ToneCommand Stop() { return {}; }
    static constexpr ToneCommand Start(float frequencyHz) {
        return Audible(frequencyHz) ? ToneCommand{Kind::Start, frequencyHz, 0} : Stop();
    }
    static constexpr ToneCommand Play(float frequencyHz, int durationMs) {
        if (!Audible(frequencyHz) || durationMs <= 0) {
            return Stop();
        }
        return {Kind::Play, frequencyHz, std::min(durationMs, kMaxDurationMs)};
    }

    bool operator==(const ToneCommand&) const = default;

  private:
    // Written so that NaN is not audible either.
    static constexpr bool Audible(float frequencyHz) { return frequencyHz > 0; }
};

}  // namespace rollavox::tone
