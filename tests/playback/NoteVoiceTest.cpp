/*
 * Puts a note voice through short scripts of presses, releases and setting changes, then compares
 * the MIDI messages, the speaker's tones and the lit keys with what is expected. The scripts are
 * rows of a table, run by one parameterized test that carries out their steps in order. The voice
 * looks up the chosen output in the shared playback state at each call, so a script can change the
 * output between a press and its release. Separate tests cover chords, a voice without lights and
 * the note listener.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "playback/NoteVoice.h"
#include "support/FakeViews.h"
#include "support/SoundRig.h"

namespace rollavox {
namespace {

using testing::Lines;

struct Step {
    enum class Kind {
        Start,
        Stop,
        StopOnBothOutputs,
        StartTestKey,
        StopTestKey,
        UseSpeaker,
        UseMidi,
        SetVelocity,
        SetTestBaseNote,
    };
    Kind kind;
    // A note for Start, Stop and StopOnBothOutputs, a key counted from the test base note for the
    // test keys, and the new setting for the two Set kinds. UseSpeaker and UseMidi ignore it.
    int value = 0;
};

using K = Step::Kind;

// The messages and tones are compared as whole lists, so an extra or missing one fails the case.
// The lit keys are compared once, after the last step: a key lit and darkened within the script
// leaves no trace there.
struct VoiceCase {
    const char* name;
    bool speaker;
    std::vector<Step> steps;
    Lines midi;         // the messages, in order
    Lines tones;        // "start 262", "stop"
    std::set<int> lit;  // afterwards
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of VoiceCase.
// Failures then show the case's name.
void PrintTo(const VoiceCase& c, std::ostream* out) {
    *out << c.name;
}

// A message is status, note and velocity in hex: 90 starts a note, 80 ends it, 3C is note 60 and
// 7F is velocity 127. The test keys count from base note 60 unless a step changes it, so key 11 is
// note 71 (47 hex) and key 9 is note 69. The names become test names, so they must be unique and
// hold just letters, digits and underscores.
const VoiceCase kCases[] = {
    {"MidiNoteHeldIsLit", false, {{K::Start, 60}}, {"90 3C 7F"}, {}, {60}},
    {"MidiNoteReleased", false, {{K::Start, 60}, {K::Stop, 60}}, {"90 3C 7F", "80 3C 00"}, {}, {}},
    {"MidiNoteCarriesTheProgramsVelocity",
     false,
     {{K::SetVelocity, 100}, {K::Start, 61}},
     {"90 3D 64"},
     {},
     {61}},
    {"MidiNoteWithoutAKeySoundsUnlit", false, {{K::Start, 100}}, {"90 64 7F"}, {}, {}},
    {"MidiNoNoteIsSilent",
     false,
     {{K::Start, -1}, {K::Stop, -1}, {K::Start, 0}, {K::Stop, 0}},
     {},
     {},
     {}},
    {"SpeakerHoldsTheNotesToneAndLightsItsKey", true, {{K::Start, 60}}, {}, {"start 262"}, {60}},
    {"SpeakerReleaseStopsAnotherKeysToneToo",
     true,
     {{K::Start, 60}, {K::Start, 67}, {K::Stop, 60}},
     {},
     {"start 262", "start 392", "stop"},
     {67}},
    // No tone for note 100: the tone of 60 goes on, until the release stops whatever sounds.
    {"SpeakerNoteWithoutAToneStartsNothing",
     true,
     {{K::Start, 60}, {K::Start, 100}, {K::Stop, 100}},
     {},
     {"start 262", "stop"},
     {60}},
    {"SpeakerNoNoteStopsNothing", true, {{K::Start, 60}, {K::Stop, -1}}, {}, {"start 262"}, {60}},
    {"ReleaseGoesToTheOutputChosenSince",
     false,
     {{K::Start, 60}, {K::UseSpeaker}, {K::Stop, 60}},
     {"90 3C 7F"},
     {"stop"},
     {}},
    {"ReleaseOnBothOutputsFromMidi",
     false,
     {{K::Start, 60}, {K::StopOnBothOutputs, 60}},
     {"90 3C 7F", "80 3C 00"},
     {"stop"},
     {}},
    {"ReleaseOnBothOutputsFromTheSpeaker",
     true,
     {{K::Start, 30}, {K::UseMidi}, {K::StopOnBothOutputs, 30}},
     {"80 1E 00"},
     {"start 52", "stop"},
     {}},
    {"MidiTestKeyPlaysTheBaseNotePlusTheKeyUnlit",
     false,
     {{K::StartTestKey, 11}, {K::StopTestKey, 11}},
     {"90 47 7F", "80 47 00"},
     {},
     {}},
    {"MidiTestKeySoundsNoteZero",
     false,
     {{K::SetTestBaseNote, 0}, {K::StartTestKey, 0}, {K::StopTestKey, 0}},
     {"90 00 7F", "80 00 00"},
     {},
     {}},
    {"SpeakerTestKeyTone",
     true,
     {{K::StartTestKey, 9}, {K::StopTestKey, 9}},
     {},
     {"start 436", "stop"},
     {}},
    // The frequency -1 of a note above the speaker's range is passed on as silence.
    {"SpeakerTestKeyWithoutAToneStartsSilence",
     true,
     {{K::SetTestBaseNote, 100}, {K::StartTestKey, 0}, {K::StopTestKey, 0}},
     {},
     {"start -1", "stop"},
     {}},
};

class NoteVoiceTest : public ::testing::TestWithParam<VoiceCase>, protected testing::SoundRig {
  protected:
    NoteVoiceTest() { OpenPort(); }

    void Run(const Step& step) {
        switch (step.kind) {
            case K::Start:
                voice.Start(step.value);
                break;
            case K::Stop:
                voice.Stop(step.value);
                break;
            case K::StopOnBothOutputs:
                voice.StopOnBothOutputs(step.value);
                break;
            case K::StartTestKey:
                voice.StartTestKey(step.value);
                break;
            case K::StopTestKey:
                voice.StopTestKey(step.value);
                break;
            case K::UseSpeaker:
                // Just the flag changes and the voice is not called, so a note already sounding
                // goes on. The next release goes by the flag as it then stands.
                state.pcSpeakerMode = true;
                break;
            case K::UseMidi:
                state.pcSpeakerMode = false;
                break;
            case K::SetVelocity:
                midi.SetNoteVelocity(step.value);
                break;
            case K::SetTestBaseNote:
                midi.SetTestBaseNote(step.value);
                break;
        }
    }

    PlaybackState state;
    testing::FakeKeyLights keys;
    // Declared after the state and the lights because members are built in order of declaration
    // and the voice is given both.
    NoteVoice voice{midi, tone, state, keys};
};

TEST_P(NoteVoiceTest, SoundsOnTheChosenOutputAndShowsTheKey) {
    const VoiceCase& c = GetParam();
    // Set before the first step, so that the script's first press already goes to the case's
    // output.
    state.pcSpeakerMode = c.speaker;
    for (const Step& step : c.steps) {
        Run(step);
    }
    EXPECT_EQ(backend.MessageHex(), c.midi);
    EXPECT_EQ(Tones(), c.tones);
    EXPECT_EQ(keys.lit, c.lit);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoteVoiceTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(NoteVoice, PlaysChordsOverMidiAndOneToneOnTheSpeaker) {
    testing::SoundRig rig;
    PlaybackState state;
    const NoteVoice voice{rig.midi, rig.tone, state};
    // No port has been opened here, so the answer does not depend on one.
    EXPECT_TRUE(voice.PlaysChords());
    // The voice is const and is not told of the change, yet its next answer differs: it reads the
    // caller's state and keeps no copy of the flag.
    state.pcSpeakerMode = true;
    EXPECT_FALSE(voice.PlaysChords());
}

// A keyboard that shows its presses itself gives the voice no lights to call.
TEST(NoteVoice, WithoutLightsItStillSounds) {
    testing::SoundRig rig;
    rig.OpenPort();
    PlaybackState state;
    NoteVoice voice{rig.midi, rig.tone, state};
    voice.Start(60);
    voice.Stop(60);
    // Note 60 has already been released, but a second 80 3C 00 goes out, and a stop to the
    // speaker: this release does not first check that the note is held.
    voice.StopOnBothOutputs(60);
    EXPECT_EQ(rig.backend.MessageHex(), (Lines{"90 3C 7F", "80 3C 00", "80 3C 00"}));
    EXPECT_EQ(rig.Tones(), (Lines{"stop"}));
}

// The listener hears the notes that sound, on either output, and nothing of a key map's empty
// entry or of a note the speaker has no tone for.
TEST(NoteVoice, TheListenerHearsEachNoteThatSoundsAndEnds) {
    testing::SoundRig rig;
    rig.OpenPort();
    PlaybackState state;
    NoteVoice voice{rig.midi, rig.tone, state};
    Lines heard;
    voice.Listen({.started = [&](int note) { heard.push_back("start " + std::to_string(note)); },
                  .ended = [&](int note) { heard.push_back("end " + std::to_string(note)); }});
    voice.Start(60);
    voice.Start(-1);
    voice.Stop(-1);
    voice.Stop(60);
    state.pcSpeakerMode = true;
    voice.Start(62);
    voice.Start(0);  // no tone
    // Both outputs are told to stop, but the listener hears a single end for 62.
    voice.StopOnBothOutputs(62);
    // An empty listener replaces the first, so the 64 that follows is not added to the list.
    voice.Listen({});
    voice.Start(64);
    EXPECT_EQ(heard, (Lines{"start 60", "end 60", "start 62", "end 62"}));
}

}  // namespace
}  // namespace rollavox
