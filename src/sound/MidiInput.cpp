#include "sound/MidiInput.h"

namespace rollavox {
namespace {
constexpr std::uint8_t kStatusKind = 0xF0;
constexpr std::uint8_t kNoteOff = 0x80;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kDataMask = 0x7F;
}  // namespace

std::optional<InputNote> DecodeInputNote(std::span<const std::uint8_t> message) {
    if (message.size() != 3) {
        return std::nullopt;
    }
    const std::uint8_t kind = message[0] & kStatusKind;
    const std::uint8_t note = message[1];
    const std::uint8_t velocity = message[2];
    // Data bytes have their top bit clear; anything else is no note message.
    if ((kind != kNoteOn && kind != kNoteOff) || (note & ~kDataMask) != 0 ||
        (velocity & ~kDataMask) != 0) {
        return std::nullopt;
    }
    return InputNote{.note = note, .started = kind == kNoteOn && velocity > 0};
}

}  // namespace rollavox
