/*
 * Packs a whole tone command into one 64-bit word, so that a single atomic store posts it and a
 * single exchange takes it, and the reader never sees parts of two commands mixed. Pack and Take
 * must use the same shifts and masks.
 */
#include "sound/tone/ToneCommandSlot.h"

#include <bit>

namespace rollavox::tone {
namespace {

// Layout of the packed word: kind in bits 0-1, duration in bits 2-31, frequency in 32-63.
constexpr int kDurationShift = 2;
constexpr int kFrequencyShift = 32;
constexpr std::uint64_t kKindMask = 0x3;
constexpr std::uint64_t kDurationMask = ToneCommand::kMaxDurationMs;
static_assert(static_cast<std::uint64_t>(ToneCommand::Kind::Play) <= kKindMask);
static_assert((kDurationMask << kDurationShift) < (std::uint64_t{1} << kFrequencyShift));

}  // namespace

// Play at 440 Hz for 1000 ms gives 3 | 1000 << 2 = 4003 in the low half and the float's bits,
// 0x43DC0000, in the high half.
std::uint64_t ToneCommandSlot::Pack(const ToneCommand& command) noexcept {
    return static_cast<std::uint64_t>(command.kind) |
           (static_cast<std::uint64_t>(command.durationMs) & kDurationMask) << kDurationShift |
           static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(command.frequencyHz))
               << kFrequencyShift;
}

std::optional<ToneCommand> ToneCommandSlot::Take() noexcept {
    // One exchange, because a command posted between a separate load and store would be wiped out
    // unseen.
    const std::uint64_t packed = packed_.exchange(kEmpty, std::memory_order_acq_rel);
    if (packed == kEmpty) {
        return std::nullopt;
    }
    return ToneCommand{
        static_cast<ToneCommand::Kind>(packed & kKindMask),
        std::bit_cast<float>(static_cast<std::uint32_t>(packed >> kFrequencyShift)),
        static_cast<int>((packed >> kDurationShift) & kDurationMask),
    };
}

}  // namespace rollavox::tone
