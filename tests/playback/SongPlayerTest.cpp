/*
 * Presses a song player's transport buttons over small rolls and checks what reaches the MIDI
 * backend, the speaker, the words, the keys and the labels. OpenRoll writes the text and puts the
 * place back to the start, a click starts or stops the steps, and RunUntil moves the fake clock so
 * that the step timers run. Times count from the start of the test, not from the last click, so
 * the first step after a click falls one Tempo later than that click.
 */
#include <algorithm>

#include "playback/SequencerFixture.h"

namespace rollavox {
namespace {

using SongPlayerTest = testing::SequencerFixture;
using Strings = std::vector<std::string>;

constexpr TransportLabelStates kIdle{.open = true};
constexpr TransportLabelStates kOpened{.play = true, .melody = true, .reset = true};
constexpr TransportLabelStates kPlaying{.pause = true, .reset = true};

TEST(TransportLabels, EachSituationEnablesItsLabels) {
    EXPECT_EQ(EnabledLabels(TransportSituation::Idle), kIdle);
    EXPECT_EQ(EnabledLabels(TransportSituation::Choosing), TransportLabelStates{});
    EXPECT_EQ(EnabledLabels(TransportSituation::Opened), kOpened);
    EXPECT_EQ(EnabledLabels(TransportSituation::Playing), kPlaying);
    EXPECT_EQ(EnabledLabels(TransportSituation::Paused), kOpened);
}

TEST_F(SongPlayerTest, PlayHighlightsLineOneOnlyWhenLineZeroIsEmpty) {
    OpenRoll("[0]\nTempo=100\nLength=9\n[Words]\n1=second\n");
    player.PlayClicked();
    EXPECT_EQ(lyrics.calls, (std::vector<std::string>{"line 1"}));
    EXPECT_EQ(player.runningMode(), StepMode::Accompaniment);
    EXPECT_EQ(labels.shown, kPlaying);

    lyrics.calls.clear();
    player.PauseClicked();
    OpenRoll("[0]\nTempo=100\nLength=9\n[Words]\n0=first\n1=second\n");
    player.PlayClicked();
    EXPECT_TRUE(lyrics.calls.empty());
}

// MELODY puts the place on step 8, so the first tick, at 100 ms, plays step 9. The second half
// starts at 150 ms: steps 1 to 5 fall at 250 to 650, and as the place is then 5 and not 0, MELODY
// goes on with step 6.
TEST_F(SongPlayerTest, MelodyJumpsToTheIntroOnlyFromTheStart) {
    OpenRoll("[0]\nTempo=100\nLength=20\nIntro=8\n[9]\nM=60\n[6]\nM=62\n");
    player.MelodyClicked();
    EXPECT_EQ(state.currentStep, 8);
    EXPECT_EQ(lyrics.highlighted, 1);
    RunUntil(150);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"100 on 60"}));

    player.ResetClicked();
    OpenRoll("[0]\nTempo=100\nLength=20\nIntro=8\n[6]\nM=62\n");
    player.PlayClicked();
    RunUntil(650);  // steps 1..5
    player.PauseClicked();
    backend.ClearEvents();
    player.MelodyClicked();
    RunUntil(750);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"750 on 62"}));  // step 6, no jump
}

// An absent Intro reads as -1 and becomes the place as it stands. The first tick then plays step
// 0, the header section, and step 1 sounds one interval later, at 200 ms.
TEST_F(SongPlayerTest, MelodyWithoutIntroBeginsAtTheHeader) {
    OpenRoll("[0]\nTempo=100\nLength=9\n[1]\nM=60\n");
    player.MelodyClicked();
    EXPECT_EQ(state.currentStep, -1);
    RunUntil(250);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"200 on 60"}));
}

// 0x43 is 67, step 2's melody note 64 plus the shift of 3, although the accompaniment had sounded
// that step's numbered note. 0x44 is 68, from step 3's 65, and 0x78 is the velocity of 120.
TEST_F(SongPlayerTest, MelodyAfterAccompanimentEndsTheNoteWithTheShiftItStartedWith) {
    OpenRoll("[0]\nTempo=250\nLength=8\n[1]\n1=60\n[2]\n1=62\nM=64\n[3]\nM=65\n");
    state.transpose = 3;
    midi.SetNoteVelocity(120);
    player.PlayClicked();
    RunUntil(550);  // steps 1 and 2
    player.PauseClicked();
    backend.ClearEvents();
    player.MelodyClicked();
    RunUntil(800);
    EXPECT_EQ(backend.MessageHex(), (std::vector<std::string>{"80 43 00", "90 44 78"}));
}

// Code 360 is note 60 for four steps of 200 ms. The first strike would end at 1000 ms, but the
// second, at 600, replaces that end with its own at 600 + 800 = 1400, so a single note-off is
// sent.
TEST_F(SongPlayerTest, ASongPlayedAgainAtOnceKeepsItsNotesForTheirLength) {
    const std::string song = "[0]\nTempo=200\nLength=2\n[1]\n1=360\n";
    OpenRoll(song);
    player.PlayClicked();
    RunUntil(400);  // the end: note 60 has three steps to run
    OpenRoll(song);
    player.PlayClicked();
    RunUntil(2000);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"200 on 60", "600 on 60", "1400 off 60"}));
}

TEST_F(SongPlayerTest, PauseSilencesDarkensAndKeepsThePlace) {
    OpenRoll("[0]\nTempo=100\nLength=9\n[1]\n1=60\n[2]\n1=62\n[3]\n1=64\n");
    player.PlayClicked();
    RunUntil(250);
    player.PauseClicked();
    EXPECT_EQ(state.currentStep, 2);
    EXPECT_TRUE(keys.lit.empty());
    EXPECT_EQ(labels.shown, kOpened);
    EXPECT_EQ(tone.calls().size(), 1u);  // the speaker family stops the tone
    const auto sent = backend.MessageHex();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "80 3E 00"), 1);  // among the 99 note-offs
    backend.ClearEvents();
    RunUntil(1000);
    EXPECT_TRUE(Notes().empty());
    // The step after a pause still ends the notes of the last step played, so 62 gets a second
    // note-off here although PAUSE had already silenced it.
    player.PlayClicked();
    RunUntil(1150);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"1100 off 62", "1100 on 64"}));
}

TEST_F(SongPlayerTest, ResetForgetsPlaceAndShift) {
    OpenRoll("[0]\nTempo=100\nLength=9\n[1]\n1=60\n");
    state.transpose = 3;
    player.PlayClicked();
    RunUntil(150);
    player.ResetClicked();
    EXPECT_EQ(state.currentStep, 0);
    EXPECT_EQ(state.lastNoteStep, 0);
    EXPECT_EQ(state.transpose, 0);
    EXPECT_EQ(transposition.cleared, 1);
    EXPECT_TRUE(lyrics.idle);
    EXPECT_EQ(labels.shown, kIdle);
    EXPECT_FALSE(player.runningMode().has_value());
    EXPECT_TRUE(keys.lit.empty());
}

// Note-offs may still go to MIDI in speaker mode, so the check looks for note-ons alone. The
// second run starts at 150 ms and plays step 1 at 250; stopping at 300 keeps step 2 out, which
// leaves the melody's tone as the last call.
TEST_F(SongPlayerTest, InSpeakerModePlayAndMelodySoundOnTheSpeaker) {
    state.pcSpeakerMode = true;
    const std::string song = "[0]\nTempo=100\nLength=9\nIntro=0\n[1]\n1=60\nM=62\n";
    OpenRoll(song);
    player.PlayClicked();
    RunUntil(150);
    player.ResetClicked();
    OpenRoll(song);
    player.MelodyClicked();
    RunUntil(300);
    const Strings notes = Notes();
    EXPECT_TRUE(std::none_of(notes.begin(), notes.end(), [](const std::string& note) {
        return note.find(" on ") != std::string::npos;
    }));
    ASSERT_GE(tone.calls().size(), 3u);
    EXPECT_EQ(tone.calls()[0].frequencyHz, 262.0f);      // the accompaniment's note 60
    EXPECT_EQ(tone.calls().back().frequencyHz, 291.0f);  // the melody's note 62
}

// So that a sound asleep in silence is open again before step 1 falls due, not woken by it.
TEST_F(SongPlayerTest, PlayMelodyAndAResumeReadyTheSoundBeforeTheirFirstStep) {
    OpenRoll("[0]\nTempo=100\nLength=9\nIntro=0\n[1]\n1=60\nM=62\n");
    player.PlayClicked();
    EXPECT_EQ(backend.notesExpected(), 1);
    // Readying the sound sends no message of its own.
    EXPECT_TRUE(backend.events().empty());
    player.PauseClicked();
    player.MelodyClicked();
    EXPECT_EQ(backend.notesExpected(), 2);

    player.ResetClicked();
    state.pcSpeakerMode = true;
    OpenRoll("[0]\nTempo=100\nLength=9\n[1]\n1=60\n");
    player.PlayClicked();
    EXPECT_EQ(backend.notesExpected(), 2);  // the speaker needs no waking
}

// Even in MIDI mode PAUSE makes one tone call on the speaker family; here the whole round of
// buttons must make none.
TEST_F(SongPlayerTest, OtherFamiliesLeaveTheToneAlone) {
    os.SetFamily(OsVersion::kNoSpeakerFamily);
    OpenRoll("[0]\nTempo=100\nLength=9\n");
    player.PlayClicked();
    player.PauseClicked();
    player.ResetClicked();
    EXPECT_TRUE(tone.calls().empty());
}

TEST_F(SongPlayerTest, TheEndOfASongLeavesOnlyOpen) {
    OpenRoll("[0]\nTempo=100\nLength=2\n");
    player.PlayClicked();
    RunUntil(500);
    EXPECT_EQ(labels.shown, kIdle);
    EXPECT_EQ(player.situation(), TransportSituation::Idle);
}

}  // namespace
}  // namespace rollavox
