/*
 * Sends a reset message to the MIDI port, then puts the instrument and sliders back whether or not
 * the send succeeded.
 */
#include "settings/MidiReset.h"

#include <array>

namespace rollavox {
namespace {

constexpr std::array<std::uint8_t, 6> kGeneralMidiOn{0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};
constexpr std::array<std::uint8_t, 11> kGsReset{0xF0, 0x41, 0x10, 0x42, 0x12, 0x40,
                                                0x00, 0x7F, 0x00, 0x41, 0xF7};
constexpr std::array<std::uint8_t, 9> kXgSystemOn{0xF0, 0x43, 0x10, 0x4C, 0x00,
                                                  0x00, 0x7E, 0x00, 0xF7};

}  // namespace

// The spans point at constants with static storage, so they stay valid after the call.
std::span<const std::uint8_t> ResetMessage(ResetKind kind) {
    switch (kind) {
        case ResetKind::RolandGs:
            return kGsReset;
        case ResetKind::YamahaXg:
            return kXgSystemOn;
        case ResetKind::GeneralMidi:
            break;
    }
    return kGeneralMidiOn;
}

void MidiReset::Run(ResetKind kind) {
    // Recorded before the send, so lastReset() names this kind even when the send fails.
    lastReset_ = kind;
    if (const auto failure = midi_.SendSysExReset(ResetMessage(kind))) {
        dialogs_.ShowMessage(*failure);
    }
    controls_.ResendInstrument();
    controls_.SelectInstrument(0);
    controls_.ResetAllSliders();
}

void MidiReset::RunResetButton() {
    Run(ResetKind::GeneralMidi);
    controls_.SelectInstrument(0);
    // Run resends before it selects 0; this resend comes after the selection.
    controls_.ResendInstrument();
}

}  // namespace rollavox
