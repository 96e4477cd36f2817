#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "sound/MidiBackend.h"

namespace rollavox {

// The one MIDI output port of the program with its channel, velocity and test-keyboard base,
// and the packing of every channel message it sends.
class MidiOut {
  public:
    explicit MidiOut(MidiBackend& backend) : backend_(backend) {}

    // Closes the device held before, then opens deviceId (-1 = built-in synthesizer).
    // Returns and keeps the result code in midiResult.
    int OpenMidiPort(int deviceId, std::string_view portName = {});
    // Silences and closes the open device.
    void CloseMidiPort();

    // Notes below 1 are the callers' way to say "no note" and send nothing; notes above 127
    // have no MIDI data byte and send nothing either.
    void NoteOn(int note);
    void NoteOff(int note);
    // Note-offs for notes 1..99 on the current channel, in rising order.
    void AllNotesOff();
    // Strikes a drum of the percussion channel (channel 10) and lets it go at once, whatever
    // channel the notes go to: a drum sounds its whole stroke.
    void StrikeDrum(int note, int velocity);
    void SendProgramChange(int program, int channel);
    void SendControlChange(int controller, int value, int channel);
    void SendPitchBend(int lsb, int msb, int channel);
    // The settings window's test keyboard: testBaseNote + keyIndex, note 0 included.
    void TestNoteOn(int keyIndex);
    void TestNoteOff(int keyIndex);

    // Resets the port, then sends one system-exclusive reset message. Returns the text to
    // show when a step failed, or nothing on success.
    std::optional<std::string> SendSysExReset(std::span<const std::uint8_t> message);

    int midiResult() const { return midiResult_; }
    std::uint32_t lastMidiMsg() const { return lastMidiMsg_; }
    int midiChannel() const { return midiChannel_; }
    void SetMidiChannel(int channel) { midiChannel_ = channel & 0x0F; }
    int noteVelocity() const { return noteVelocity_; }
    void SetNoteVelocity(int velocity) { noteVelocity_ = velocity; }
    // The built-in synthesizer's loudness, 1 its normal level; ports are not affected.
    void SetSynthVolume(double scale) { backend_.SetSynthVolume(scale); }
    int testBaseNote() const { return testBaseNote_; }
    void SetTestBaseNote(int note) { testBaseNote_ = note; }

    // While set, every short message carries the due time of the step that sends it, so the
    // output can sound it on the step's grid; unset, messages go at once, as a key press must.
    void SetStepTime(std::optional<Nanoseconds> due) { stepTime_ = due; }
    std::optional<Nanoseconds> stepTime() const { return stepTime_; }
    // A run of steps is about to start: the output readies its sound for them.
    void ExpectNotes() { backend_.ExpectNotes(); }

  private:
    void SendNote(int status, int note, int velocity);
    void Send(std::uint32_t message);

    MidiBackend& backend_;
    int midiResult_ = 0;
    std::uint32_t lastMidiMsg_ = 0;
    int midiChannel_ = 0;
    int noteVelocity_ = 127;
    int testBaseNote_ = 60;
    std::optional<Nanoseconds> stepTime_;
};

}  // namespace rollavox
