/*
 * Turns note, controller and pitch calls into packed short messages for the backend. The channel
 * messages all pass through Send, which remembers the message and chooses timed or immediate
 * delivery. Opening, closing and the system-exclusive reset call the backend directly and keep its
 * result in midiResult_, which short messages leave untouched.
 */
#include "sound/MidiOut.h"

#include "sound/MidiMessage.h"
#include "sound/MidiResult.h"

namespace rollavox {
namespace {
constexpr int kNoteOff = 0x80;
constexpr int kNoteOn = 0x90;
constexpr int kControlChange = 0xB0;
constexpr int kProgramChange = 0xC0;
constexpr int kPitchBend = 0xE0;
constexpr int kHighestNote = 127;
constexpr int kPercussionChannel = 9;  // channel 10, counted from 0
}  // namespace

int MidiOut::OpenMidiPort(int deviceId, std::string_view portName) {
    // The result this leaves in midiResult_ is overwritten by the open, so a close that fails does
    // not count as a failed open.
    CloseMidiPort();
    midiResult_ = backend_.Open(deviceId, portName);
    return midiResult_;
}

void MidiOut::CloseMidiPort() {
    // Silence first, so an external synthesizer is not left holding notes.
    backend_.Reset();
    midiResult_ = backend_.Close();
}

void MidiOut::Send(std::uint32_t message) {
    // Stored before the backend is called, so a message the backend refuses is remembered too.
    lastMidiMsg_ = message;
    // A failed short message is ignored.
    if (stepTime_) {
        backend_.SendShortAt(message, *stepTime_);
    } else {
        backend_.SendShort(message);
    }
}

void MidiOut::SendNote(int status, int note, int velocity) {
    if (note < 1 || note > kHighestNote) {
        return;
    }
    // Adding the channel works because SetMidiChannel keeps it in 0..15: 0x90 + 3 gives 0x93.
    Send(PackShortMessage(status + midiChannel_, note, velocity));
}

void MidiOut::NoteOn(int note) {
    SendNote(kNoteOn, note, noteVelocity_);
}

void MidiOut::NoteOff(int note) {
    SendNote(kNoteOff, note, 0);
}

void MidiOut::AllNotesOff() {
    for (int note = 1; note <= 99; ++note) {
        NoteOff(note);
    }
}

void MidiOut::StrikeDrum(int note, int velocity) {
    if (note < 1 || note > kHighestNote) {
        return;
    }
    Send(PackShortMessage(kNoteOn + kPercussionChannel, note, velocity));
    Send(PackShortMessage(kNoteOff + kPercussionChannel, note, 0));
}

void MidiOut::SendProgramChange(int program, int channel) {
    // The channel must be 0..15 here, since nothing masks it: 16 would turn 0xC0 into 0xD0,
    // another kind of message.
    Send(PackShortMessage(kProgramChange + channel, program, 0));
}

void MidiOut::SendControlChange(int controller, int value, int channel) {
    Send(PackShortMessage(kControlChange + channel, controller, value));
}

void MidiOut::SendPitchBend(int lsb, int msb, int channel) {
    Send(PackShortMessage(kPitchBend + channel, lsb, msb));
}

void MidiOut::TestNoteOn(int keyIndex) {
    // Does its own range check because SendNote drops note 0; base 60 with key index -60 still
    // sounds here.
    const int note = testBaseNote_ + keyIndex;
    if (note >= 0 && note <= kHighestNote) {
        Send(PackShortMessage(kNoteOn + midiChannel_, note, noteVelocity_));
    }
}

void MidiOut::TestNoteOff(int keyIndex) {
    const int note = testBaseNote_ + keyIndex;
    if (note >= 0 && note <= kHighestNote) {
        Send(PackShortMessage(kNoteOff + midiChannel_, note, 0));
    }
}

std::optional<std::string> MidiOut::SendSysExReset(std::span<const std::uint8_t> message) {
    midiResult_ = backend_.Reset();
    if (midiResult_ != midi_result::kOk) {
        return "Couldn't reset midi out, rc = " + std::to_string(midiResult_);
    }
    midiResult_ = backend_.SendLong(message);
    if (midiResult_ != midi_result::kOk) {
        return "Couldn't send long message, rc = " + std::to_string(midiResult_);
    }
    return std::nullopt;
}

}  // namespace rollavox
