/*
 * Runs the accompaniment and the melody with the speaker as output and checks the tones asked for.
 * A tone lasts (code + 100) / 100 steps in the accompaniment and 2000 ms in the melody. The
 * speaker has one voice, so a step with several numbered notes gives a single tone.
 */
#include "playback/SequencerFixture.h"

namespace rollavox {
namespace {

// Songs played while the output is the speaker.
class SpeakerPlayback : public testing::SequencerFixture {
  protected:
    SpeakerPlayback() { state.pcSpeakerMode = true; }
};

using Kind = RecordingToneOut::Kind;

struct Tone {
    Kind kind;
    float hz;
    int ms;
    bool operator==(const Tone&) const = default;
};

std::vector<Tone> Tones(const RecordingToneOut& tone) {
    std::vector<Tone> tones;
    for (const auto& call : tone.calls()) {
        tones.push_back({call.kind, call.frequencyHz, call.durationMs});
    }
    return tones;
}

// Code 164 lasts 2.64 x 250 = 660 ms and code 60 lasts 1.6 x 250 = 400 ms. Step 2 has no key 2, so
// its key 3 is not read and key 1 sounds.
TEST_F(SpeakerPlayback, AccompanimentPlaysTheLastNumberedNoteForItsWholeValue) {
    OpenRoll(
        "[0]\nTempo=250\nLength=9\n[1]\n1=148\n2=160\n3=164\n[2]\n1=60\n3=62\n[3]\n1=60\n"
        "[4]\n1=20\n");
    Start(StepMode::Accompaniment);
    RunUntil(1100);
    EXPECT_EQ(Tones(tone), (std::vector<Tone>{{Kind::Play, 327, 660},     // 164: 2.64 steps
                                              {Kind::Play, 262, 400},     // key 3 hidden by gap
                                              {Kind::Play, 262, 400}}));  // note 20: no tone
    EXPECT_TRUE(backend.MessageHex().empty());
}

// Code 62 gives 1.62 x 5 = 8.1 ms, rounded to 8, and code 160 gives 2.6 x 30000 = 78000, held at
// 32767. Each run stops before its second tick, so it adds one tone.
TEST_F(SpeakerPlayback, DurationsRoundHalvesToEvenAndStopAtTheLongestTone) {
    OpenRoll("[0]\nTempo=5\nLength=9\n[1]\n1=62\n");
    Start(StepMode::Accompaniment);
    RunUntil(6);
    OpenRoll("[0]\nTempo=30000\nLength=9\n[1]\n1=160\n");
    Start(StepMode::Accompaniment);
    RunUntil(40000);
    EXPECT_EQ(Tones(tone), (std::vector<Tone>{{Kind::Play, 291, 8},  // 8.1
                                              {Kind::Play, 262, 32767}}));
}

// The shift is added to the code before the length is worked out: 162 gives 2.62 x 100 = 262 ms,
// not 260.
TEST_F(SpeakerPlayback, TransposedAccompanimentCountsTheShiftInTheDuration) {
    state.transpose = 2;
    OpenRoll("[0]\nTempo=100\nLength=9\n[1]\n1=160\n");
    Start(StepMode::Accompaniment);
    RunUntil(150);
    EXPECT_EQ(Tones(tone), (std::vector<Tone>{{Kind::Play, 291, 262}}));
    EXPECT_EQ(keys.lit, (std::set<int>{62}));
}

// Each melody note is preceded by a stop, while step 2, which has no melody note, makes no call.
// Step 3 is also the last, so the stop that ends the song follows its tone.
TEST_F(SpeakerPlayback, MelodyToneLastsTwoSecondsOrUntilTheNextMelodyStep) {
    OpenRoll("[0]\nTempo=3000\nLength=3\n[1]\nM=67\n[3]\nM=60\n");
    Start(StepMode::Melody);
    RunUntil(10000);
    EXPECT_EQ(Tones(tone), (std::vector<Tone>{{Kind::Stop, 0, 0},
                                              {Kind::Play, 392, 2000},
                                              {Kind::Stop, 0, 0},
                                              {Kind::Play, 262, 2000},
                                              {Kind::Stop, 0, 0}}));  // the end of the song
    EXPECT_TRUE(SongEnded());
}

// Halt ends the accompaniment's run, so the melody is tried on its own. Neither may reach the tone
// output.
TEST_F(SpeakerPlayback, OnlyTheSpeakerFamilyAdvances) {
    os.SetFamily(OsVersion::kNoSpeakerFamily);
    OpenRoll("[0]\nTempo=100\nLength=3\n[1]\n1=60\nM=60\n");
    Start(StepMode::Accompaniment);
    RunUntil(1000);
    player.Halt();
    Start(StepMode::Melody);
    RunUntil(2000);
    EXPECT_TRUE(tone.calls().empty());
    EXPECT_EQ(state.currentStep, 0);
}

// The tone is asked for with its full 160 ms and then cut by the end of the song, unlike MIDI
// notes, which ring on for their length.
TEST_F(SpeakerPlayback, TheLastStepsToneIsStoppedAtOnce) {
    OpenRoll("[0]\nTempo=100\nLength=1\n[1]\n1=60\n");
    Start(StepMode::Accompaniment);
    RunUntil(500);
    EXPECT_EQ(Tones(tone), (std::vector<Tone>{{Kind::Play, 262, 160}, {Kind::Stop, 0, 0}}));
}

}  // namespace
}  // namespace rollavox
