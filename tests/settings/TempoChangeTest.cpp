/*
 * Checks how a tempo click changes the step interval, halts a playing song for one second and then
 * lets it go on. The fixture's clock is moved by hand with RunUntil, and the MIDI and speaker
 * recorders stamp each event with that clock, so expected steps are exact milliseconds. A click
 * adds 15 ms to the offset or takes it away. A playing song is retimed at once, while an idle or
 * halted one keeps its interval until the next roll is opened.
 */
#include <algorithm>

#include "playback/SequencerFixture.h"
#include "settings/TempoChange.h"

namespace rollavox {
namespace {

using testing::milliseconds;
using Ticks = std::vector<std::string>;

// Fifty steps of 100 ms, each with a numbered note 60 and a melody note 62, so that every step
// shows how it was played.
std::string Roll() {
    std::string text = "[0]\nTempo=100\nLength=50\n";
    for (int step = 1; step <= 50; ++step) {
        text += "[" + std::to_string(step) + "]\n1=60\nM=62\n";
    }
    return text;
}

class TempoChangeTest : public testing::SequencerFixture {
  protected:
    TempoChangeTest() { OpenRoll(Roll()); }

    // The steps played, as "<ms> <how>": the accompaniment or the melody, over MIDI or on the
    // speaker.
    Ticks PlayedSteps() const {
        // Steps from both recorders are gathered with their times first, because a song may change
        // output halfway and the two lists must then be merged into one.
        std::vector<std::pair<long long, std::string>> played;
        const auto ms = [](Nanoseconds time) {
            return std::chrono::duration_cast<milliseconds>(time).count();
        };
        for (const auto& event : backend.events()) {
            // Only note-ons on the first channel count as steps; note-offs and other messages are
            // passed over. Note 60 marks the accompaniment and 62 the melody, as Roll() writes
            // them.
            if (event.kind == RecordingMidiBackend::Kind::Short && event.bytes[0] == 0x90) {
                played.emplace_back(ms(event.time),
                                    event.bytes[1] == 60 ? "accompaniment" : "melody");
            }
        }
        for (const auto& call : tone.calls()) {
            if (call.kind == RecordingToneOut::Kind::Play) {
                // The speaker reports a frequency and not a note: 262 Hz is note 60, so another
                // pitch is taken as the melody.
                played.emplace_back(ms(call.time), call.frequencyHz == 262.0f
                                                       ? "speaker accompaniment"
                                                       : "speaker melody");
            }
        }
        // Sorting by time alone keeps the recorded order of events that share a millisecond.
        std::stable_sort(played.begin(), played.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        Ticks ticks;
        for (const auto& [time, how] : played) {
            ticks.push_back(std::to_string(time) + " " + how);
        }
        return ticks;
    }
    // Brings the clock, roll and recorders back to the start between cases. The offset must be
    // zeroed before the roll is opened, since opening applies it: a leftover -15 would give 85 ms
    // steps. The recorders are cleared last, so that nothing from the opening is counted.
    void Restart() {
        time.Set(milliseconds(0));
        state.tempoOffset = 0;
        OpenRoll(Roll());
        backend.ClearEvents();
        tone.Clear();
    }

    // Lives through all the cases of a test, and Restart() does not touch its check mark.
    TempoChange tempo{state, player};
};

TEST_F(TempoChangeTest, APlayingSongHaltsForASecondAndGoesOnAtTheNewTempo) {
    struct Case {
        StepMode mode;
        bool speaker;
        TempoDirection direction;
        int offset;
        Ticks expected;
    };
    // The click at 250 puts the resume at 1250, and the first step comes one new interval later.
    // Faster gives 85 ms, so 1335 and 1420; slower gives 115 ms, so 1365 and 1480. The following
    // step would fall after 1500.
    const Case cases[] = {
        {StepMode::Accompaniment,
         false,
         TempoDirection::Faster,
         -15,
         {"100 accompaniment", "200 accompaniment", "1335 accompaniment", "1420 accompaniment"}},
        {StepMode::Melody,
         false,
         TempoDirection::Slower,
         15,
         {"100 melody", "200 melody", "1365 melody", "1480 melody"}},
        {StepMode::Melody,
         true,
         TempoDirection::Faster,
         -15,
         {"100 speaker melody", "200 speaker melody", "1335 speaker melody",
          "1420 speaker melody"}},
        {StepMode::Accompaniment,
         true,
         TempoDirection::Slower,
         15,
         {"100 speaker accompaniment", "200 speaker accompaniment", "1365 speaker accompaniment",
          "1480 speaker accompaniment"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.front());
        Restart();
        state.pcSpeakerMode = c.speaker;
        Start(c.mode);
        RunUntil(250);

        c.direction == TempoDirection::Faster ? tempo.Faster() : tempo.Slower();
        EXPECT_EQ(state.tempoOffset, c.offset);
        // The halt is immediate, and the mode that was playing is kept apart so that the resume
        // can pick it up.
        EXPECT_EQ(player.runningMode(), std::nullopt);
        EXPECT_EQ(player.resumeMode(), c.mode);
        EXPECT_EQ(player.intervalMs(), 100 + c.offset);

        // One millisecond before the second is over the song must still be halted.
        RunUntil(1249);
        EXPECT_EQ(player.runningMode(), std::nullopt);
        RunUntil(1500);
        EXPECT_EQ(PlayedSteps(), c.expected);
        EXPECT_EQ(player.resumeMode(), std::nullopt);
        // The song is still running here and has to stop before Restart() sets the clock back for
        // the next case.
        player.Halt();
    }
}

TEST_F(TempoChangeTest, WhileNothingPlaysOnlyTheOffsetAndTheCheckMarkChange) {
    tempo.Faster();
    EXPECT_EQ(state.tempoOffset, -15);
    EXPECT_EQ(tempo.checked(), TempoDirection::Faster);
    EXPECT_EQ(player.intervalMs(), 100);  // applies from the next roll opened
    // Far beyond the second, so a resume wrongly started by an idle click would have shown itself.
    RunUntil(3000);
    EXPECT_FALSE(resumeTimer.due());
    EXPECT_EQ(player.runningMode(), std::nullopt);
    EXPECT_TRUE(backend.events().empty());
    EXPECT_TRUE(tone.calls().empty());

    OpenRoll(Roll());
    EXPECT_EQ(player.intervalMs(), 85);
}

TEST_F(TempoChangeTest, TheCheckMarkShowsTheLastDirectionAndTheOffsetAddsUp) {
    struct Case {
        const char* clicks;
        int offset;
        TempoDirection checked;
    };
    // The mark follows the last click and not the sign of the sum: "FS" ends at 0 with Slower
    // checked. The offset has no stop at -100, as nine clicks reach -135.
    const Case cases[] = {
        {"F", -15, TempoDirection::Faster},  {"FF", -30, TempoDirection::Faster},
        {"FS", 0, TempoDirection::Slower},   {"SF", 0, TempoDirection::Faster},
        {"SSS", 45, TempoDirection::Slower}, {"FFFFFFFFF", -135, TempoDirection::Faster},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicks);
        // Only the offset needs resetting, because every case has at least one click and that sets
        // the check mark anew.
        state.tempoOffset = 0;
        for (const char* click = c.clicks; *click != '\0'; ++click) {
            *click == 'F' ? tempo.Faster() : tempo.Slower();
        }
        EXPECT_EQ(state.tempoOffset, c.offset);
        EXPECT_EQ(tempo.checked(), c.checked);
    }
}

TEST_F(TempoChangeTest, ASecondClickWithinTheSecondDoesNotRetime) {
    Start(StepMode::Accompaniment);
    RunUntil(250);
    tempo.Faster();
    RunUntil(600);
    // At 600 the song is already halted, so this click adds to the offset but neither changes the
    // 85 ms interval nor restarts the countdown.
    tempo.Faster();
    EXPECT_EQ(state.tempoOffset, -30);
    EXPECT_EQ(player.intervalMs(), 85);
    EXPECT_EQ(player.resumeMode(), StepMode::Accompaniment);

    RunUntil(1500);  // the first click's second ends at 1250
    EXPECT_EQ(PlayedSteps(), (Ticks{"100 accompaniment", "200 accompaniment", "1335 accompaniment",
                                    "1420 accompaniment"}));
    OpenRoll(Roll());
    // Opening a roll applies both clicks: 100 - 30 = 70.
    EXPECT_EQ(player.intervalMs(), 70);
}

TEST_F(TempoChangeTest, PauseResetAndExitForgetTheResume) {
    struct Case {
        const char* what;
        std::function<void()> stop;
    };
    const Case cases[] = {
        {"pause", [&] { player.PauseClicked(); }},
        {"reset", [&] { player.ResetClicked(); }},
        {"exit", [&] { player.Halt(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        player.PlayClicked();
        RunUntil(250);
        tempo.Slower();
        RunUntil(500);
        // Falls inside the halted second, before the resume due at 1250, so each way of stopping
        // has a pending resume to cancel.
        c.stop();

        RunUntil(3000);
        EXPECT_EQ(player.runningMode(), std::nullopt);
        EXPECT_EQ(player.resumeMode(), std::nullopt);
        EXPECT_EQ(PlayedSteps(), (Ticks{"100 accompaniment", "200 accompaniment"}));
    }
}

// A change while nothing plays starts the second's countdown; the end of the song forgets it, so
// a change in the next song halts that song for a whole second.
TEST_F(TempoChangeTest, TheEndOfTheSongForgetsTheCountdown) {
    // This roll has no notes, so its two steps leave no entries in the list checked at the end.
    OpenRoll("[0]\nTempo=100\nLength=2\n");
    tempo.Slower();
    player.PlayClicked();
    RunUntil(300);  // steps at 100 and 200: the offset applies from the next roll opened
    ASSERT_EQ(player.situation(), TransportSituation::Idle);
    OpenRoll(Roll());
    player.PlayClicked();
    RunUntil(500);
    tempo.Slower();
    RunUntil(1700);
    // The second roll opens at 115 ms and starts at 300, giving 415. The click at 500 makes the
    // interval 130 and the resume 1500, giving 1630. A countdown left from the click at 0 would
    // have ended at 1000 and brought the song back too early.
    EXPECT_EQ(PlayedSteps(), (Ticks{"415 accompaniment", "1630 accompaniment"}));
}

TEST_F(TempoChangeTest, TheResumePlaysOnTheOutputChosenMeanwhile) {
    struct Case {
        StepMode playing;
        bool speakerBefore;
        bool speakerAfter;
        const char* resumed;
    };
    // The halt at 150 resumes at 1150, and 85 ms later comes 1235. The output is looked up when
    // the step plays, so the value set during the halt decides.
    const Case cases[] = {
        {StepMode::Accompaniment, false, true, "1235 speaker accompaniment"},
        {StepMode::Melody, false, true, "1235 speaker melody"},
        {StepMode::Accompaniment, true, false, "1235 accompaniment"},
        {StepMode::Melody, true, false, "1235 melody"},
        {StepMode::Accompaniment, false, false, "1235 accompaniment"},
        {StepMode::Melody, true, true, "1235 speaker melody"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.resumed);
        Restart();
        state.pcSpeakerMode = c.speakerBefore;
        Start(c.playing);
        RunUntil(150);
        tempo.Faster();
        RunUntil(700);
        // The output switch finds no song playing to move.
        state.pcSpeakerMode = c.speakerAfter;
        RunUntil(1250);
        // Calling back() on an empty list is undefined, so the test stops here if nothing was
        // played.
        ASSERT_FALSE(PlayedSteps().empty());
        EXPECT_EQ(PlayedSteps().back(), c.resumed);
        player.Halt();
    }
}

}  // namespace
}  // namespace rollavox
