/*
 * Drives MidiOut against a RecordingMidiBackend, which lists what reached the device and can be
 * told to fail. The cases cover the packing of channel messages, the order of backend calls when a
 * port opens or closes, the result code left after a failure, and the SysEx reset. A port has to
 * be open before messages reach the record; ClearEvents then drops the events of the opening, so
 * that just the tested calls remain.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "sound/MidiOut.h"
#include "sound/MidiResult.h"
#include "sound/RecordingMidiBackend.h"

namespace rollavox {
namespace {

using Kind = RecordingMidiBackend::Kind;

class MidiOutTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs on a port that
        // did not open.
        ASSERT_EQ(midi.OpenMidiPort(kBuiltInSynthDevice), midi_result::kOk);
        backend.ClearEvents();
    }
    // Declared before midi, which is built on it: members are constructed in this order and
    // destroyed in reverse, so the backend outlives its user.
    RecordingMidiBackend backend;
    MidiOut midi{backend};
};

TEST_F(MidiOutTest, PacksEveryChannelMessage) {
    struct Case {
        const char* what;
        std::function<void(MidiOut&)> send;
        std::vector<std::string> expected;
    };
    // Where a case sets nothing, the defaults show in the bytes: channel 0 and velocity 127, so
    // note 1 goes out as 90 01 7F.
    const std::vector<Case> cases = {
        {"note on",
         [](MidiOut& m) {
             m.SetNoteVelocity(100);
             m.NoteOn(60);
         },
         {"90 3C 64"}},
        {"note off", [](MidiOut& m) { m.NoteOff(60); }, {"80 3C 00"}},
        {"note off channel 16",
         [](MidiOut& m) {
             // Channels count from 0, so 15 is the sixteenth and fills the low half of the status
             // byte: 0x80 + 15 = 0x8F.
             m.SetMidiChannel(15);
             m.NoteOff(60);
         },
         {"8F 3C 00"}},
        {"velocity 0 stays a note-on",
         [](MidiOut& m) {
             // The status stays 0x90; MidiOut does not rewrite the message as a note-off.
             m.SetNoteVelocity(0);
             m.NoteOn(60);
         },
         {"90 3C 00"}},
        {"no note",
         [](MidiOut& m) {
             // Note 0 and anything below it mean no note here, and nothing is sent.
             m.NoteOn(0);
             m.NoteOn(-1);
             m.NoteOff(0);
         },
         {}},
        {"lowest note", [](MidiOut& m) { m.NoteOn(1); }, {"90 01 7F"}},
        {"no data byte above 127",
         [](MidiOut& m) {
             // Notes above 127 are dropped, not masked into range, which would sound a different
             // note.
             m.NoteOn(128);
             m.NoteOff(300);
         },
         {}},
        {"program change", [](MidiOut& m) { m.SendProgramChange(0, 0); }, {"C0 00"}},
        {"control change", [](MidiOut& m) { m.SendControlChange(93, 127, 0); }, {"B0 5D 7F"}},
        {"pitch bend centre", [](MidiOut& m) { m.SendPitchBend(0, 64, 0); }, {"E0 00 40"}},
        {"test note 0 is sent",
         [](MidiOut& m) {
             // The test note is an offset from the base note, and this path does send note 0,
             // unlike NoteOn.
             m.SetTestBaseNote(0);
             m.TestNoteOn(0);
             m.TestNoteOff(0);
         },
         {"90 00 7F", "80 00 00"}},
        {"test note 122",
         [](MidiOut& m) {
             // 111 + 11 = 122, which is 0x7A.
             m.SetTestBaseNote(111);
             m.TestNoteOn(11);
         },
         {"90 7A 7F"}},
    };
    for (const Case& c : cases) {
        // Each case gets its own backend and MidiOut, so a velocity or channel set by one does not
        // leak into the next.
        RecordingMidiBackend fresh;
        MidiOut out(fresh);
        out.OpenMidiPort(kBuiltInSynthDevice);
        fresh.ClearEvents();
        c.send(out);
        EXPECT_EQ(fresh.MessageHex(), c.expected) << c.what;
    }
}

TEST_F(MidiOutTest, AllNotesOffIs99NoteOffsOnTheCurrentChannel) {
    midi.SetMidiChannel(3);
    midi.AllNotesOff();
    const auto sent = backend.MessageHex();
    ASSERT_EQ(sent.size(), 99u);
    EXPECT_EQ(sent.front(), "83 01 00");
    EXPECT_EQ(sent.back(), "83 63 00");
    // Event number note - 1 carries that note, so the notes rise from 1 to 99 (0x63) without a
    // gap.
    for (int note = 1; note <= 99; ++note) {
        EXPECT_EQ(backend.events()[note - 1].bytes[1], note);
    }
}

TEST_F(MidiOutTest, KeepsTheLastPackedMessage) {
    midi.SendControlChange(1, 2, 0);
    // The status is in the lowest byte and the data bytes follow upwards: 0xB0, then 1, then 2.
    EXPECT_EQ(midi.lastMidiMsg(), 0x0201B0u);
}

TEST(MidiOutPort, OpeningClosesAndSilencesTheDeviceHeldBefore) {
    RecordingMidiBackend backend;
    backend.portNames = {"Port A", "Port B"};
    MidiOut midi(backend);
    EXPECT_EQ(midi.OpenMidiPort(kBuiltInSynthDevice), midi_result::kOk);
    EXPECT_EQ(midi.OpenMidiPort(1, "Port B"), midi_result::kOk);
    std::vector<Kind> kinds;
    for (const auto& event : backend.events()) {
        kinds.push_back(event.kind);
    }
    // The reset comes while the old device is still open, and the close comes before the next
    // device opens.
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Open, Kind::Reset, Kind::Close, Kind::Open}));
    EXPECT_EQ(backend.openDevice(), 1);
}

TEST(MidiOutPort, FailedOpenKeepsItsCodeAndLaterMessagesGoNowhere) {
    RecordingMidiBackend backend;
    backend.openResults[kBuiltInSynthDevice] = midi_result::kAllocated;
    MidiOut midi(backend);
    EXPECT_EQ(midi.OpenMidiPort(kBuiltInSynthDevice), midi_result::kAllocated);
    EXPECT_EQ(midi.midiResult(), midi_result::kAllocated);
    midi.NoteOn(60);
    EXPECT_TRUE(backend.MessageHex().empty());
    EXPECT_EQ(midi.lastMidiMsg(), 0x7F3C90u);  // packed and kept, though it went nowhere
}

TEST(MidiOutPort, VanishedPortIsABadDeviceId) {
    RecordingMidiBackend backend;
    backend.portNames = {"Port A"};
    MidiOut midi(backend);
    // Index and name must agree: here index 0 exists under another name, and below the name exists
    // but not at index 1.
    EXPECT_EQ(midi.OpenMidiPort(0, "Port Gone"), midi_result::kBadDeviceId);
    EXPECT_EQ(midi.OpenMidiPort(1, "Port A"), midi_result::kBadDeviceId);
}

struct CloseFault {
    const char* what;
    int resetResult;
    int closeResult;
    bool closed;
};

// Closing goes on past a silencing that failed; a close that failed keeps its code; either
// way the next device opens.
TEST(MidiOutPort, AFailingResetOrCloseDoesNotStopTheNextOpen) {
    const std::vector<CloseFault> faults = {
        {"silencing fails", midi_result::kError, midi_result::kOk, true},
        {"close fails", midi_result::kOk, midi_result::kError, false},
        {"both fail", midi_result::kInvalidHandle, midi_result::kNoMemory, false},
    };
    for (const CloseFault& fault : faults) {
        RecordingMidiBackend backend;
        backend.portNames = {"Port A"};
        MidiOut midi(backend);
        ASSERT_EQ(midi.OpenMidiPort(kBuiltInSynthDevice), midi_result::kOk);
        backend.resetResult = fault.resetResult;
        backend.closeResult = fault.closeResult;

        midi.CloseMidiPort();
        // The close decides the final code. A failed reset followed by a good close ends as kOk,
        // and when both fail the close's kNoMemory replaces kInvalidHandle.
        EXPECT_EQ(midi.midiResult(), fault.closeResult) << fault.what;
        EXPECT_EQ(backend.isOpen(), !fault.closed) << fault.what;

        // The faults are still set at this point, so the open has to succeed even after a close
        // that failed.
        EXPECT_EQ(midi.OpenMidiPort(0, "Port A"), midi_result::kOk) << fault.what;
        EXPECT_EQ(backend.openDevice(), 0) << fault.what;
        EXPECT_EQ(midi.midiResult(), midi_result::kOk) << fault.what;
    }
}

TEST(MidiOutSysEx, ResetsThePortThenSendsTheMessage) {
    RecordingMidiBackend backend;
    MidiOut midi(backend);
    midi.OpenMidiPort(kBuiltInSynthDevice);
    backend.ClearEvents();
    const std::array<std::uint8_t, 11> gs = {0xF0, 0x41, 0x10, 0x42, 0x12, 0x40,
                                             0x00, 0x7F, 0x00, 0x41, 0xF7};
    EXPECT_EQ(midi.SendSysExReset(gs), std::nullopt);
    // The reset is an event but not a message, so it counts here and is absent from MessageHex.
    ASSERT_EQ(backend.events().size(), 2u);
    EXPECT_EQ(backend.events()[0].kind, Kind::Reset);
    EXPECT_EQ(backend.MessageHex(), std::vector<std::string>{"F0 41 10 42 12 40 00 7F 00 41 F7"});
}

TEST(MidiOutSysEx, ReportsTheFailingStepWithItsCode) {
    RecordingMidiBackend backend;
    MidiOut midi(backend);
    midi.OpenMidiPort(kBuiltInSynthDevice);
    const std::array<std::uint8_t, 6> gm = {0xF0, 0x7E, 0x7F, 0x09, 0x01, 0xF7};

    // A failed reset ends the call before the long message is sent.
    backend.resetResult = 5;
    EXPECT_EQ(midi.SendSysExReset(gm), "Couldn't reset midi out, rc = 5");
    EXPECT_TRUE(backend.MessageHex().empty());

    backend.resetResult = 0;
    backend.longResult = 7;
    EXPECT_EQ(midi.SendSysExReset(gm), "Couldn't send long message, rc = 7");
    EXPECT_EQ(midi.midiResult(), 7);
}

}  // namespace
}  // namespace rollavox
