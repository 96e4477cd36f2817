#include "sound/devices/FluidShortMessage.h"

#include "sound/MidiResult.h"

namespace rollavox::fluid {
namespace {

enum class Kind : int {
    NoteOff = 0x80,
    NoteOn = 0x90,
    KeyPressure = 0xA0,
    ControlChange = 0xB0,
    ProgramChange = 0xC0,
    ChannelPressure = 0xD0,
    PitchBend = 0xE0,
    System = 0xF0,
};

int FromFluid(int result) {
    return result == FLUID_OK ? midi_result::kOk : midi_result::kError;
}

}  // namespace

int SendShortMessage(fluid_synth_t* synth, std::uint32_t message) {
    const int status = static_cast<int>(message & 0xFF);
    const int data1 = static_cast<int>((message >> 8) & 0xFF);
    const int data2 = static_cast<int>((message >> 16) & 0xFF);
    const int channel = status & 0x0F;
    switch (static_cast<Kind>(status & 0xF0)) {
        case Kind::NoteOn:
            if (data2 > 0) {
                return FromFluid(fluid_synth_noteon(synth, channel, data1, data2));
            }
            [[fallthrough]];  // velocity 0 is a note-off
        case Kind::NoteOff:
            // FluidSynth refuses a note-off for a note that is not sounding; for MIDI that
            // is an ordinary message, and a reset sends thousands of them.
            fluid_synth_noteoff(synth, channel, data1);
            return midi_result::kOk;
        case Kind::KeyPressure:
            return FromFluid(fluid_synth_key_pressure(synth, channel, data1, data2));
        case Kind::ControlChange:
            return FromFluid(fluid_synth_cc(synth, channel, data1, data2));
        case Kind::ProgramChange:
            return FromFluid(fluid_synth_program_change(synth, channel, data1));
        case Kind::ChannelPressure:
            return FromFluid(fluid_synth_channel_pressure(synth, channel, data1));
        case Kind::PitchBend:
            return FromFluid(fluid_synth_pitch_bend(synth, channel, data1 | (data2 << 7)));
        case Kind::System:
            // Clock, active sensing and the like have nothing to drive in a synth.
            return midi_result::kOk;
    }
    return midi_result::kError;  // no status bit: not a message
}

}  // namespace rollavox::fluid
