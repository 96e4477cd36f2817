/*
 * Checks how the transport buttons drive playback. A roll is opened from text, clicks are called
 * directly, and RunUntil moves the test's time on so that steps fall due; the notes sent, lyric
 * calls, lit keys and labels then show what happened. With Tempo=100, steps come 100 apart, the
 * first one a whole interval after the click. Neither a pause, a reset nor a second Open sets the
 * time back, so later times in a test count on from earlier ones.
 */
#include "playback/SequencerFixture.h"
#include "playback/Transport.h"

namespace rollavox {
namespace {

class TransportTest : public testing::SequencerFixture {
  protected:
    // Opening goes round the transport, so the labels that follow an opened roll are set here by
    // hand.
    void Open(const std::string& text) {
        OpenRoll(text);
        transport.ShowSituation(TransportSituation::Opened);
    }

    testing::FakeTransportLabels labels;
    int transpositionsCleared = 0;
    int resumesCancelled = 0;
    // Declared after the labels and counters it is built from: members are constructed in this
    // order and destroyed in reverse, and the callbacks write to the counters.
    Transport transport{TransportParts{roll, state, midi, tone, clock, lyrics, keys, labels, os,
                                       [this] { ++transpositionsCleared; },
                                       [this] { ++resumesCancelled; }}};
};

constexpr TransportLabelStates kIdle{.open = true};
// Opened and paused share these labels. Open is not among them; Idle alone offers it.
constexpr TransportLabelStates kOpened{.play = true, .melody = true, .reset = true};
constexpr TransportLabelStates kPlaying{.pause = true, .reset = true};

TEST(TransportLabels, EachSituationEnablesItsLabels) {
    EXPECT_EQ(EnabledLabels(TransportSituation::Idle), kIdle);
    EXPECT_EQ(EnabledLabels(TransportSituation::Choosing), TransportLabelStates{});
    EXPECT_EQ(EnabledLabels(TransportSituation::Opened), kOpened);
    EXPECT_EQ(EnabledLabels(TransportSituation::Playing), kPlaying);
    EXPECT_EQ(EnabledLabels(TransportSituation::Paused), kOpened);
}

TEST_F(TransportTest, PlayHighlightsLineOneOnlyWhenLineZeroIsEmpty) {
    Open("[0]\nTempo=100\nLength=9\n[Words]\n1=second\n");
    transport.PlayClicked();
    EXPECT_EQ(lyrics.calls, (std::vector<std::string>{"line 1"}));
    EXPECT_TRUE(clock.IsRunning(StepMode::Rythm));
    EXPECT_EQ(labels.shown, kPlaying);

    lyrics.calls.clear();
    transport.PauseClicked();
    Open("[0]\nTempo=100\nLength=9\n[Words]\n0=first\n1=second\n");
    transport.PlayClicked();
    EXPECT_TRUE(lyrics.calls.empty());
}

TEST_F(TransportTest, MelodyJumpsToTheIntroOnlyFromTheStart) {
    // The melody starts at step 9: the jump sets step 8, and the first tick, at 100, moves on to 9
    // before it plays.
    Open("[0]\nTempo=100\nLength=20\nIntro=8\n[9]\nM=60\n[6]\nM=62\n");
    transport.MelodyClicked();
    EXPECT_EQ(state.currentStep, 8);
    EXPECT_EQ(lyrics.highlighted, 1);
    RunUntil(150);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"100 on 60"}));

    transport.ResetClicked();
    Open("[0]\nTempo=100\nLength=20\nIntro=8\n[6]\nM=62\n");
    transport.PlayClicked();
    RunUntil(650);  // steps 1..5
    transport.PauseClicked();
    backend.ClearEvents();
    transport.MelodyClicked();
    RunUntil(750);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"750 on 62"}));  // step 6, no jump
}

TEST_F(TransportTest, MelodyWithoutIntroBeginsAtTheHeader) {
    Open("[0]\nTempo=100\nLength=9\n[1]\nM=60\n");
    transport.MelodyClicked();
    EXPECT_EQ(state.currentStep, -1);
    // From -1 the tick at 100 reaches the header, step 0, and the one at 200 reaches step 1.
    RunUntil(250);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"200 on 60"}));
}

TEST_F(TransportTest, MelodyAfterAccompanimentEndsTheNoteWithTheShiftItStartedWith) {
    Open("[0]\nTempo=250\nLength=8\n[1]\n1=60\n[2]\n1=62\nM=64\n[3]\nM=65\n");
    state.transpose = 3;
    midi.SetNoteVelocity(120);
    transport.PlayClicked();
    RunUntil(550);  // steps 1 and 2
    transport.PauseClicked();
    backend.ClearEvents();
    transport.MelodyClicked();
    RunUntil(800);
    // With the shift of 3, melody note 64 is ended as 67 (0x43) and 65 starts as 68 (0x44), at
    // velocity 120 (0x78).
    EXPECT_EQ(backend.MessageHex(), (std::vector<std::string>{"80 43 00", "90 44 78"}));
}

TEST_F(TransportTest, ASongPlayedAgainAtOnceKeepsItsNotesForTheirLength) {
    const std::string song = "[0]\nTempo=200\nLength=2\n[1]\n1=360\n";
    Open(song);
    transport.PlayClicked();
    RunUntil(400);  // the end: note 60 has three steps to run
    transport.SongFinished();
    Open(song);
    transport.PlayClicked();
    RunUntil(2000);
    // The first note's own end at 1000, three steps after 400, is absent: the replay strikes 60
    // again at 600, and that note lasts four steps of 200, to 1400.
    EXPECT_EQ(Notes(), (std::vector<std::string>{"200 on 60", "600 on 60", "1400 off 60"}));
}

TEST_F(TransportTest, PauseSilencesDarkensAndKeepsThePlace) {
    Open("[0]\nTempo=100\nLength=9\n[1]\n1=60\n[2]\n1=62\n[3]\n1=64\n");
    transport.PlayClicked();
    RunUntil(250);
    transport.PauseClicked();
    EXPECT_EQ(state.currentStep, 2);
    EXPECT_TRUE(keys.lit.empty());
    EXPECT_EQ(labels.shown, kOpened);
    EXPECT_EQ(resumesCancelled, 1);
    EXPECT_EQ(tone.calls().size(), 1u);  // the speaker family stops the tone
    const auto sent = backend.MessageHex();
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "80 3E 00"), 1);  // among the 99 note-offs
    backend.ClearEvents();
    RunUntil(1000);
    EXPECT_TRUE(Notes().empty());
    // Play resumes at 1000 from step 2, so step 3 falls due at 1100. Note 62 is ended there again,
    // though the pause had already sent its note-off.
    transport.PlayClicked();
    RunUntil(1150);
    EXPECT_EQ(Notes(), (std::vector<std::string>{"1100 off 62", "1100 on 64"}));
}

TEST_F(TransportTest, ResetForgetsPlaceAndShift) {
    Open("[0]\nTempo=100\nLength=9\n[1]\n1=60\n");
    state.transpose = 3;
    transport.PlayClicked();
    RunUntil(150);
    transport.ResetClicked();
    EXPECT_EQ(state.currentStep, 0);
    EXPECT_EQ(state.lastNoteStep, 0);
    EXPECT_EQ(state.transpose, 0);
    EXPECT_EQ(transpositionsCleared, 1);
    EXPECT_TRUE(lyrics.idle);
    EXPECT_EQ(labels.shown, kIdle);
    EXPECT_FALSE(clock.runningMode().has_value());
    EXPECT_TRUE(keys.lit.empty());
}

TEST_F(TransportTest, SpeakerModeStartsTheSpeakerTwins) {
    state.pcSpeakerMode = true;
    Open("[0]\nTempo=100\nLength=9\n");
    transport.PlayClicked();
    EXPECT_TRUE(clock.IsRunning(StepMode::SpkRythm));
    transport.PauseClicked();
    transport.MelodyClicked();
    EXPECT_TRUE(clock.IsRunning(StepMode::PCSpk));
}

TEST_F(TransportTest, OtherFamiliesLeaveTheToneAlone) {
    // Outside the speaker family neither a pause nor a reset touches the tone, whereas one pause
    // under the fixture's own family makes one call.
    os.SetFamily(OsVersion::kNoSpeakerFamily);
    Open("[0]\nTempo=100\nLength=9\n");
    transport.PlayClicked();
    transport.PauseClicked();
    transport.ResetClicked();
    EXPECT_TRUE(tone.calls().empty());
}

TEST_F(TransportTest, TheEndOfASongLeavesOnlyOpen) {
    Open("[0]\nTempo=100\nLength=2\n");
    transport.PlayClicked();
    RunUntil(500);
    EXPECT_EQ(songsFinished, 1);  // the fixture counts; the app forwards to the transport
    transport.SongFinished();
    EXPECT_EQ(labels.shown, kIdle);
    EXPECT_EQ(resumesCancelled, 1);
}

}  // namespace
}  // namespace rollavox
