// A port that fails, from the start or in mid-song as one that vanishes does, costs the song
// its sound and nothing else: the steps, the keys, the words and the transport go on.
#include <set>
#include <string>
#include <vector>

#include "playback/SequencerFixture.h"
#include "sound/MidiResult.h"

namespace rollavox {
namespace {

using Strings = std::vector<std::string>;
using Keys = std::set<int>;

// Four steps of chords with the melody on top; the words move on the first tick.
constexpr const char* kSong =
    "[0]\nTempo=100\nLength=4\n[Words]\n0=title\n1=one\n2=two\n"
    "[1]\n1=60\n2=64\nM=64\n[2]\n1=62\nM=62\nL=2\n[3]\n1=64\n2=67\nM=67\n[4]\n1=65\nM=65\n";

class FailingPort : public testing::SequencerFixture {
  protected:
    // Every call that carries sound fails from now on, as on a port that has gone.
    void PortVanishes() {
        backend.shortResult = midi_result::kError;
        backend.longResult = midi_result::kError;
        backend.resetResult = midi_result::kError;
    }
    // The port vanishes once `count` note-ons have gone out, between two notes of one step
    // when that is where the count falls.
    void VanishAfterNotesOn(int count) {
        backend.beforeShort = [this, count] {
            if (NotesOn() >= count) {
                PortVanishes();
            }
        };
        backend.beforeShort();
    }
    int NotesOn() const {
        int on = 0;
        for (const std::string& note : Notes()) {
            on += note.find(" on ") != std::string::npos ? 1 : 0;
        }
        return on;
    }
    // The lit keys after each tick of the song, through to its end.
    std::vector<Keys> PlayToTheEnd(StepMode mode) {
        std::vector<Keys> lit;
        Start(mode);
        for (int tick = 1; tick <= 4; ++tick) {
            RunUntil(100 * tick);
            lit.push_back(keys.lit);
        }
        RunUntil(2000);  // the notes still sounding at the end run their length
        return lit;
    }
};

struct FaultRow {
    const char* name;
    StepMode mode;
    int notesBeforeFailure;  // -1: the port never fails
    int notesOnSent;
    std::vector<Keys> lit;
};

std::ostream& operator<<(std::ostream& out, const FaultRow& row) {
    return out << row.name;
}

const std::vector<Keys> kChordsLit{{60, 64}, {62}, {64, 67}, {65}};
const std::vector<Keys> kMelodyLit{{64}, {62}, {67}, {65}};

class PortFailure : public FailingPort, public ::testing::WithParamInterface<FaultRow> {};

TEST_P(PortFailure, TheSongPlaysOnToItsEnd) {
    OpenRoll(kSong);
    if (GetParam().notesBeforeFailure >= 0) {
        VanishAfterNotesOn(GetParam().notesBeforeFailure);
    }

    EXPECT_EQ(PlayToTheEnd(GetParam().mode), GetParam().lit);
    EXPECT_EQ(NotesOn(), GetParam().notesOnSent);
    EXPECT_EQ(lyrics.calls, (Strings{"scroll", "line 2", "idle"}));
    EXPECT_EQ(labels.shown, EnabledLabels(TransportSituation::Idle));
    EXPECT_EQ(state.currentStep, 0);
    EXPECT_FALSE(player.runningMode().has_value());
    // The notes left sounding at the end were let go, though their note-offs failed.
    EXPECT_FALSE(tailTimer.due().has_value());
    for (const SoundingNote& note : state.soundingNotes) {
        EXPECT_FALSE(note.active);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, PortFailure,
    ::testing::Values(
        FaultRow{"ChordsOnAWorkingPort", StepMode::Accompaniment, -1, 6, kChordsLit},
        FaultRow{"ChordsFailingFromTheStart", StepMode::Accompaniment, 0, 0, kChordsLit},
        FaultRow{"ChordsFailingInsideAChord", StepMode::Accompaniment, 4, 4, kChordsLit},
        FaultRow{"MelodyOnAWorkingPort", StepMode::Melody, -1, 4, kMelodyLit},
        FaultRow{"MelodyFailingFromTheStart", StepMode::Melody, 0, 0, kMelodyLit},
        FaultRow{"MelodyFailingAfterTwoSteps", StepMode::Melody, 2, 2, kMelodyLit}),
    [](const ::testing::TestParamInfo<FaultRow>& info) { return info.param.name; });

TEST_F(FailingPort, PauseResumeAndResetWorkAsUsual) {
    OpenRoll(kSong);
    player.PlayClicked();
    RunUntil(150);
    PortVanishes();

    player.PauseClicked();
    EXPECT_EQ(player.situation(), TransportSituation::Paused);
    EXPECT_TRUE(keys.lit.empty());
    EXPECT_FALSE(player.runningMode().has_value());

    player.PlayClicked();
    RunUntil(250);
    EXPECT_EQ(state.currentStep, 2);  // on from where it paused
    EXPECT_EQ(keys.lit, (Keys{62}));

    player.ResetClicked();
    EXPECT_EQ(player.situation(), TransportSituation::Idle);
    EXPECT_EQ(state.currentStep, 0);
    EXPECT_TRUE(keys.lit.empty());
    EXPECT_TRUE(lyrics.idle);

    player.MelodyClicked();
    RunUntil(2000);
    EXPECT_TRUE(SongEnded());
    EXPECT_EQ(state.currentStep, 0);
    EXPECT_EQ(NotesOn(), 2);  // only the first step's chord, before the port went
}

}  // namespace
}  // namespace rollavox
