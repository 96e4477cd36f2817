// A step's MIDI messages reach the backend with the time the step fell due, so the output can
// sound them on the grid; whatever is sent outside a step, or by a key pressed while a step
// waits for window events, goes at once.
#include <algorithm>

#include "playback/SequencerFixture.h"

namespace rollavox {
namespace {

using Strings = std::vector<std::string>;
using std::chrono::milliseconds;

class StepDueTimeTest : public testing::SequencerFixture {
  protected:
    // Note messages as "107 on 60 due 100" or, sent at once, "107 on 60 now", in ms.
    Strings NotesWithDue() const {
        Strings notes;
        for (const auto& event : backend.events()) {
            const int kind =
                event.kind == RecordingMidiBackend::Kind::Short ? event.bytes[0] & 0xF0 : 0;
            if (kind != 0x80 && kind != 0x90) {
                continue;
            }
            const auto ms = [](Nanoseconds time) {
                return std::to_string(std::chrono::duration_cast<milliseconds>(time).count());
            };
            notes.push_back(ms(event.time) + (kind == 0x90 ? " on " : " off ") +
                            std::to_string(event.bytes[1]) +
                            (event.due ? " due " + ms(*event.due) : " now"));
        }
        return notes;
    }
    // Until `ms`, each step's timer served `lateMs` late.
    void RunLateUntil(long long ms, long long lateMs) {
        AdvanceTo(time, {&stepTimer, &tailTimer, &resumeTimer}, milliseconds(ms),
                  milliseconds(lateMs));
    }
};

TEST_F(StepDueTimeTest, EveryNoteOfAStepCarriesItsDueTimeHoweverLateTheTimerRuns) {
    OpenRoll("[0]\nTempo=100\nLength=3\n[1]\n1=60\n2=64\n[2]\n1=62\n");
    Start(StepMode::Accompaniment);
    RunLateUntil(250, 7);
    EXPECT_EQ(NotesWithDue(),
              (Strings{"107 on 60 due 100", "107 on 64 due 100", "207 off 60 due 200",
                       "207 off 64 due 200", "207 on 62 due 200"}));
}

TEST_F(StepDueTimeTest, AKeyPressedWhileAStepWaitsForEventsGoesAtOnce) {
    OpenRoll("[0]\nTempo=100\nLength=3\n[1]\n1=60\n2=64\n");
    bool pressed = false;
    onPump = [&] {
        if (!pressed) {
            pressed = true;
            midi.NoteOn(72);
        }
    };
    Start(StepMode::Accompaniment);
    RunUntil(150);
    midi.NoteOff(72);  // released between steps
    const Strings notes = NotesWithDue();
    EXPECT_NE(std::find(notes.begin(), notes.end(), "100 on 72 now"), notes.end());
    EXPECT_NE(std::find(notes.begin(), notes.end(), "100 on 60 due 100"), notes.end());
    EXPECT_EQ(notes.back(), "150 off 72 now");
}

TEST_F(StepDueTimeTest, PauseAndTheSongsLastNoteOffsGoAtOnce) {
    OpenRoll("[0]\nTempo=100\nLength=2\n[1]\n1=60\n[2]\n1=62\n");
    Start(StepMode::Accompaniment);
    RunUntil(150);
    player.PauseClicked();
    for (const std::string& note : NotesWithDue()) {
        if (note.starts_with("150 ")) {
            EXPECT_TRUE(note.ends_with(" now")) << note;
        }
    }
    backend.ClearEvents();
    player.PlayClicked();
    RunUntil(2000);
    const Strings notes = NotesWithDue();
    ASSERT_GE(notes.size(), 2u);
    EXPECT_EQ(notes[1], "250 on 62 due 250");                     // one step after PLAY
    EXPECT_TRUE(notes.back().ends_with(" now")) << notes.back();  // the tail after the end
}

}  // namespace
}  // namespace rollavox
