/*
 * Runs rolls step by step through the player and checks the notes sent, the keys lit, the words
 * shown and the way a song ends. Start begins the steps after currentStep without the extra work
 * of a button, and each tick sends a step's sound, then shows it, then handles window events once
 * through onPump. Tests use that hook to change the shift, pause or let time pass in the middle of
 * a step. The notes of the accompaniment that still sound at the end are stopped later by the tail
 * timer.
 */
#include <filesystem>

#include "playback/SequencerFixture.h"

namespace rollavox {
namespace {

using Sequencer = testing::SequencerFixture;
using Strings = std::vector<std::string>;
using testing::milliseconds;

// Step 3 falls at 750 ms and ends the song in the same tick. Its two notes are one step long, so
// their note-offs follow at 1000, after the steps have stopped.
TEST_F(Sequencer, PlaysEachStepOnItsTickAndEndsOnTheLast) {
    OpenRoll("[0]\nTempo=250\nLength=3\n[1]\n1=60\n[2]\n1=62\n[3]\n1=64\n2=67\n");
    Start(StepMode::Accompaniment);
    RunUntil(2000);
    EXPECT_EQ(Notes(), (Strings{"250 on 60", "500 off 60", "500 on 62", "750 off 62", "750 on 64",
                                "750 on 67", "1000 off 64", "1000 off 67"}));
    EXPECT_EQ(labels.shown, EnabledLabels(TransportSituation::Idle));
    EXPECT_TRUE(lyrics.idle);
    EXPECT_EQ(state.currentStep, 0);
    EXPECT_FALSE(player.runningMode().has_value());
    EXPECT_EQ(keys.lit, (std::set<int>{64, 67}));  // the end of a song darkens nothing
}

// Code 260 lasts three steps, so the note of step 10 has run out by step 13. Steps 13 and 14 have
// no notes and send nothing; the note-off waits for step 15.
TEST_F(Sequencer, ANoteRingsUntilTheFirstNoteStepAfterItsLength) {
    OpenRoll("[0]\nTempo=100\nLength=20\n[10]\n1=260\n[15]\n1=50\n[20]\n1=51\n");
    Start(StepMode::Accompaniment);
    RunUntil(1600);
    EXPECT_EQ(Notes(), (Strings{"1000 on 60", "1500 off 60", "1500 on 50"}));
}

// The first strike would last until step 12, and so does the second, one step long from step 11.
// No note-off comes between them, and one serves for both.
TEST_F(Sequencer, ANoteStartedAgainWhileSoundingIsStruckAgain) {
    OpenRoll("[0]\nTempo=100\nLength=20\n[10]\n1=160\n[11]\n1=60\n[12]\n1=40\n");
    Start(StepMode::Accompaniment);
    RunUntil(1250);
    EXPECT_EQ(Notes(), (Strings{"1000 on 60", "1100 on 60", "1200 off 60", "1200 on 40"}));
}

// The order matters: a note-off sent after the note-on would silence the new note.
TEST_F(Sequencer, ANoteEndingAndStartingOnOneStepIsSentOffThenOn) {
    OpenRoll("[0]\nTempo=100\nLength=5\n[1]\n1=60\n[2]\n1=60\n");
    Start(StepMode::Accompaniment);
    RunUntil(250);
    EXPECT_EQ(Notes(), (Strings{"100 on 60", "200 off 60", "200 on 60"}));
}

// A step's volume takes effect on the step after it: the 90 of step 0 is heard on step 1, and the
// 64 of step 7 on step 8. The values 0 and 200 change nothing, so steps 2 and 3 stay at 90.
TEST_F(Sequencer, VelocityChangesApplyFromTheNextStep) {
    OpenRoll(
        "[0]\nTempo=100\nLength=9\n[Volume]\n0=90\n1=0\n2=200\n7=64\n"
        "[1]\n1=60\n[2]\n1=61\n[3]\n1=62\n[8]\n1=63\n");
    midi.SetNoteVelocity(120);
    Start(StepMode::Accompaniment);
    RunUntil(900);
    std::vector<int> velocities;
    for (const auto& event : backend.events()) {
        if (event.kind == RecordingMidiBackend::Kind::Short && event.bytes[0] == 0x90) {
            velocities.push_back(event.bytes[2]);
        }
    }
    EXPECT_EQ(velocities, (std::vector<int>{90, 90, 90, 64}));
}

TEST_F(Sequencer, WordsLeadTheMusicByOneStep) {
    OpenRoll("[0]\nTempo=100\nLength=9\n[6]\nL=4\n");
    Start(StepMode::Accompaniment);
    RunUntil(450);
    EXPECT_TRUE(lyrics.calls.empty());
    RunUntil(550);  // the tick that plays step 5
    EXPECT_EQ(lyrics.calls, (Strings{"scroll", "line 4"}));
}

// Key 2 holds 0, which makes no sound but is no gap, so key 3 is still read. The -1 of key 4
// counts as a gap and hides key 5.
TEST_F(Sequencer, NumberedNotesEndAtTheFirstGap) {
    OpenRoll("[0]\nTempo=100\nLength=2\n[1]\n1=60\n2=0\n3=64\n4=-1\n5=67\n");
    Start(StepMode::Accompaniment);
    RunUntil(150);
    EXPECT_EQ(Notes(), (Strings{"100 on 60", "100 on 64"}));
}

TEST_F(Sequencer, TransposedNotesAndKeys) {
    state.transpose = 2;
    OpenRoll("[0]\nTempo=100\nLength=9\n[1]\n1=60\n2=198\n[2]\n1=50\n");
    Start(StepMode::Accompaniment);
    RunUntil(150);
    EXPECT_EQ(Notes(), (Strings{"100 on 62"}));  // 98 + 2 wraps to note 0: not sounded
    EXPECT_TRUE(state.soundingNotes[62].active);
    EXPECT_EQ(keys.lit, (std::set<int>{62}));

    // The second run starts at 150 ms, so its step 1 falls at 250. Step 2 is empty in this roll,
    // and that is why no note-off for 59 appears by 400 ms.
    state.transpose = -6;
    OpenRoll("[0]\nTempo=100\nLength=9\n[1]\n1=65\n2=3\n");
    backend.ClearEvents();
    Start(StepMode::Accompaniment);
    RunUntil(400);
    EXPECT_EQ(Notes(), (Strings{"250 on 59"}));  // 3 - 6 is below the lowest note
}

// Each step repeats its melody note as a numbered note, which is what lets its key go dark. The
// note-off at 200 ms is for 60, as struck, and the new shift counts from the note-on: 62 + 3 = 65.
TEST_F(Sequencer, AChangeOfKeyInMidSongEndsWhatWasReallyPlayed) {
    OpenRoll("[0]\nTempo=100\nLength=9\n[1]\n1=60\nM=60\n[2]\n1=62\nM=62\n[3]\n1=64\nM=64\n");
    Start(StepMode::Melody);
    RunUntil(150);
    state.transpose = 3;
    RunUntil(250);
    EXPECT_EQ(Notes(), (Strings{"100 on 60", "200 off 60", "200 on 65"}));
    EXPECT_EQ(keys.lit, (std::set<int>{65}));  // key 60 went dark, not key 63
}

// The shift changes while the first step is on show, its keys 48 and 60 lit. The accompaniment
// plays over MIDI or, with the parameter set, on the speaker.
class ShiftChangedWhileAStepShows : public testing::SequencerFixture,
                                    public ::testing::WithParamInterface<bool> {};

TEST_P(ShiftChangedWhileAStepShows, KeysGoDarkWithTheShiftTheyWereLitWith) {
    OpenRoll("[0]\nTempo=250\nLength=4\n[1]\n1=48\n2=60\n[2]\n1=50\n");
    int pumps = 0;
    // The first round of events comes after step 1 has lit its keys, so the new shift is in force
    // when step 2 darkens them. Using it there would aim at 50 and 62 and leave 48 and 60 lit.
    // Step 2's own note 50 lights key 52.
    onPump = [&] {
        if (++pumps == 1) {
            state.transpose = 2;
        }
    };
    state.pcSpeakerMode = GetParam();
    Start(StepMode::Accompaniment);
    RunUntil(550);
    EXPECT_EQ(keys.lit, (std::set<int>{52}));
}

INSTANTIATE_TEST_SUITE_P(AccompanimentModes, ShiftChangedWhileAStepShows, ::testing::Bool(),
                         [](const auto& info) {
                             return std::string(info.param ? "OnTheSpeaker" : "OverMidi");
                         });

// Step 4 has no melody note, so 64 sounds on until step 5. The end of a melody sends note-offs for
// 99 notes at once instead of leaving them to the tail timer.
TEST_F(Sequencer, MelodyHoldsEachNoteUntilTheNextMelodyNote) {
    OpenRoll("[0]\nTempo=100\nLength=6\n[3]\nM=64\n[5]\nM=67\n[6]\nM=164\n");
    Start(StepMode::Melody);
    RunUntil(700);
    const Strings notes = Notes();
    const Strings start(notes.begin(), notes.begin() + 4);
    EXPECT_EQ(start, (Strings{"300 on 64", "500 off 64", "500 on 67", "600 off 67"}));
    ASSERT_EQ(notes.size(), 4u + 1 + 99);  // 164 is not ended by the melody, only at the end
    EXPECT_EQ(notes[4], "600 on 64");
    EXPECT_EQ(notes.back(), "600 off 99");
    EXPECT_TRUE(SongEnded());
}

// Key 60 goes dark because step 1 also has it as a numbered note. Step 2's melody key 62 is not
// among its numbered notes, so it stays lit through step 3.
TEST_F(Sequencer, MelodyKeysGoDarkOnlyWithTheStepsNumberedNotes) {
    OpenRoll("[0]\nTempo=100\nLength=9\n[1]\n1=60\nM=60\n[2]\nM=62\n1=50\n[3]\n1=40\n");
    Start(StepMode::Melody);
    RunUntil(350);
    EXPECT_EQ(keys.lit, (std::set<int>{62}));
}

// An absent Length reads as -1, which the first step already passes: it is played, and the song
// ends with it.
TEST_F(Sequencer, AMissingLengthPlaysOneStep) {
    OpenRoll("[0]\nTempo=100\n[1]\n1=60\n[2]\n1=62\n");
    Start(StepMode::Accompaniment);
    RunUntil(500);
    EXPECT_EQ(Notes().front(), "100 on 60");
    EXPECT_TRUE(SongEnded());
}

// An absent Tempo reads as -1 and the offset is added to it: -1 + 0 is held at 1 ms, and -1 + 45
// gives 44. The changed offset is taken up when the roll is opened again.
TEST_F(Sequencer, AMissingTempoRunsAtTheShortestStep) {
    state.tempoOffset = 0;
    OpenRoll("[0]\nLength=3\n");
    EXPECT_EQ(player.intervalMs(), 1);
    state.tempoOffset = 45;
    player.RollOpened();
    EXPECT_EQ(player.intervalMs(), 44);
}

// The roll is read from its file while it plays, so the tick at 200 ms finds nothing and step 2's
// note 62 is not struck.
TEST_F(Sequencer, ARollDeletedWhilePlayingEndsOnTheNextTick) {
    OpenRoll("[0]\nTempo=100\nLength=50\n[1]\n1=60\n[2]\n1=62\n");
    Start(StepMode::Accompaniment);
    RunUntil(150);
    std::filesystem::remove(roll.songPath());
    RunUntil(250);
    EXPECT_TRUE(SongEnded());
    EXPECT_EQ(Notes(), (Strings{"100 on 60"}));
}

// At each of the three lights the whole chord has already been sent. The words are those of step
// 2, shown one step ahead, and by the single round of events both they and the keys are in place.
TEST_F(Sequencer, AStepSendsAllItsSoundBeforeItShowsAndHandlesEventsOnceAfter) {
    OpenRoll("[0]\nTempo=100\nLength=9\n[1]\n1=60\n2=64\n3=67\n[2]\nL=1\n");
    const Strings chord{"100 on 60", "100 on 64", "100 on 67"};
    std::vector<Strings> soundAtEachLight;
    keys.onLight = [&](int) { soundAtEachLight.push_back(Notes()); };
    std::vector<std::set<int>> litAtEachPump;
    onPump = [&] {
        EXPECT_EQ(lyrics.calls, (Strings{"scroll", "line 1"}));
        litAtEachPump.push_back(keys.lit);
    };
    Start(StepMode::Accompaniment);
    RunUntil(150);
    EXPECT_EQ(soundAtEachLight, std::vector<Strings>(3, chord));
    EXPECT_EQ(litAtEachPump, (std::vector<std::set<int>>{{60, 64, 67}}));
}

// The pause arrives inside the tick that would end the song. Once the events are handled, that
// tick must see that its run was stopped; if it went on to the end, the place would return to 0
// and note 67, two steps long, would be left to the tail timer.
TEST_F(Sequencer, APauseWhileTheLastStepHandlesEventsLeavesTheSongPaused) {
    OpenRoll("[0]\nTempo=100\nLength=2\n[1]\n1=60\n[2]\n1=64\n2=167\n");
    onPump = [&] {
        if (state.currentStep == 2) {
            player.PauseClicked();
        }
    };
    player.PlayClicked();
    RunUntil(1000);
    EXPECT_EQ(player.situation(), TransportSituation::Paused);
    EXPECT_EQ(state.currentStep, 2);
    EXPECT_FALSE(lyrics.idle);
    EXPECT_FALSE(tailTimer.due().has_value());  // no note-offs of a song's end follow
}

// After a two-second stall the steps due meanwhile are passed over: none of their notes start,
// the notes that ran out meanwhile end, their words show, and the song ends on time.
TEST_F(Sequencer, AStallPassesOverTheStepsItMissedAndTheSongEndsOnTime) {
    // Note 62 lasts five steps from step 2, so it runs out at step 7, which was passed over, and
    // its note-off goes out at 2030 ms. Notes 64 and 65 belong to passed steps and are not struck.
    // No note step follows 25, so 67 rings past the end at 3000 and stops one step later.
    OpenRoll(
        "[0]\nTempo=100\nLength=30\n[1]\n1=60\n[2]\n1=462\n[5]\n1=64\n[7]\n1=65\n"
        "[8]\nL=3\n[25]\n1=67\n");
    onPump = [&] {
        if (state.currentStep == 2) {
            time.Set(milliseconds(2030));  // asleep while step 2 handles its events
        }
    };
    Start(StepMode::Accompaniment);
    RunUntil(2030);
    EXPECT_EQ(state.currentStep, 20);  // the step due at 2000 ms
    EXPECT_TRUE(keys.lit.empty());     // step 2's key 62 went dark
    EXPECT_EQ(lyrics.calls, (Strings{"scroll", "line 3"}));
    // One millisecond before step 30 the song must still be running, which shows that the stall
    // did not shift the steps.
    RunUntil(2999);
    EXPECT_FALSE(SongEnded());
    RunUntil(3000);
    EXPECT_TRUE(SongEnded());
    RunUntil(4000);
    EXPECT_EQ(Notes(), (Strings{"100 on 60", "200 off 60", "200 on 62", "2030 off 62", "2500 on 67",
                                "3100 off 67"}));
}

// Step 5 was passed over, so its 64 gets neither a note-on nor a note-off, but it does end 60.
// Step 20, due at 2000 ms, is the one played at 2030, and step 22 keeps its time.
TEST_F(Sequencer, AStallInTheMelodyEndsTheNoteSoundingWhereTheNextWouldHaveStarted) {
    OpenRoll("[0]\nTempo=100\nLength=30\n[1]\nM=60\n[5]\nM=64\n[20]\nM=67\n[22]\nM=69\n");
    onPump = [&] {
        if (state.currentStep == 1) {
            time.Set(milliseconds(2030));
        }
    };
    Start(StepMode::Melody);
    RunUntil(2250);
    EXPECT_EQ(Notes(),
              (Strings{"100 on 60", "2030 off 60", "2030 on 67", "2200 off 67", "2200 on 69"}));
}

// By 5000 ms step 50 would be due, far beyond the last. Step 10's note is not struck late, and 60,
// whose single step has long run out, is ended in that same tick.
TEST_F(Sequencer, AStallThatOutlastsTheSongEndsItAtTheFirstTickWithoutItsNotes) {
    OpenRoll("[0]\nTempo=100\nLength=10\n[1]\n1=60\n[10]\n1=64\n");
    onPump = [&] {
        if (state.currentStep == 1) {
            time.Set(milliseconds(5000));
        }
    };
    Start(StepMode::Accompaniment);
    RunUntil(5000);
    EXPECT_TRUE(SongEnded());
    RunUntil(6000);
    EXPECT_EQ(Notes(), (Strings{"100 on 60", "5000 off 60"}));
}

// With 100 ms steps, 360 lasts four from 300 ms, so it ends at 700. On the last step, 64 lasts one
// and ends at 500, and 167 lasts two and ends at 600.
TEST_F(Sequencer, NotesStillSoundingAtTheEndStopWhenTheirLengthHasRun) {
    OpenRoll("[0]\nTempo=100\nLength=4\n[3]\n1=360\n[4]\n1=64\n2=167\n");
    Start(StepMode::Accompaniment);
    RunUntil(2000);
    EXPECT_EQ(Notes(), (Strings{"300 on 60", "400 on 64", "400 on 67", "500 off 64", "600 off 67",
                                "700 off 60"}));
}

TEST_F(Sequencer, NotesDueTogetherAfterTheEndStopInTheOrderTheyStarted) {
    // Note 80 from step 1 and twenty notes struck high to low on the last step, all due two
    // steps after the end.
    std::string text = "[0]\nTempo=100\nLength=2\n[1]\n1=280\n[2]\n";
    // Note 80 started first, so its note-off leads. Code 280 lasts three steps from step 1, which
    // is 400 ms, the same moment as the others.
    Strings expected{"400 off 80"};
    for (int k = 1; k <= 20; ++k) {
        // Code 180 - k is note 80 - k for two steps, so the twenty notes run from 79 down to 60.
        // Sorting the note-offs by note number would turn this order round.
        text += std::to_string(k) + "=" + std::to_string(180 - k) + "\n";
        expected.push_back("400 off " + std::to_string(80 - k));
    }
    OpenRoll(text);
    Start(StepMode::Accompaniment);
    RunUntil(1000);
    Strings offs;
    for (const std::string& note : Notes()) {
        if (note.find(" off ") != std::string::npos) {
            offs.push_back(note);
        }
    }
    EXPECT_EQ(offs, expected);
}

// currentStep is the last step played, so the next one is 6. It comes a full interval after the
// start, and step 5 is not repeated.
TEST_F(Sequencer, PlayResumesAfterTheLastPlayedStep) {
    OpenRoll("[0]\nTempo=100\nLength=9\n[5]\n1=60\n[6]\n1=62\n");
    state.currentStep = 5;
    Start(StepMode::Accompaniment);
    RunUntil(150);
    EXPECT_EQ(Notes(), (Strings{"100 on 62"}));
}

}  // namespace
}  // namespace rollavox
