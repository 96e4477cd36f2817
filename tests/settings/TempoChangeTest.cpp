#include "playback/SequencerFixture.h"
#include "playback/Transport.h"
#include "settings/TempoChange.h"

namespace rollavox {
namespace {

using testing::milliseconds;
using Ticks = std::vector<std::string>;

constexpr const char* kRoll = "[0]\nTempo=100\nLength=50\n";

class TempoChangeTest : public testing::SequencerFixture {
  protected:
    TempoChangeTest() {
        clock.SetTickHandler([this](StepMode mode) {
            const auto ms = std::chrono::duration_cast<milliseconds>(time.Now()).count();
            ticks.push_back(std::to_string(ms) + " " + std::to_string(static_cast<int>(mode)));
        });
        OpenRoll(kRoll);
    }

    void RunAllUntil(long long ms) {
        AdvanceTo(time, {&stepTimer, &tailTimer, &changeTimer}, milliseconds(ms));
    }

    Ticks ticks;
    testing::FakeTimer changeTimer;
    TempoChange tempo{TempoChangeParts{state, clock, sequencer, time, changeTimer}};
};

TEST_F(TempoChangeTest, APlayingSongHaltsForASecondAndGoesOnAtTheNewTempo) {
    struct Case {
        StepMode mode;
        bool speaker;
        TempoDirection direction;
        int offset;
        Ticks expected;
    };
    const Case cases[] = {
        {StepMode::Rythm,
         false,
         TempoDirection::Faster,
         -15,
         {"100 1", "200 1", "1335 1", "1420 1"}},
        {StepMode::Melody,
         false,
         TempoDirection::Slower,
         15,
         {"100 2", "200 2", "1365 2", "1480 2"}},
        {StepMode::PCSpk,
         true,
         TempoDirection::Faster,
         -15,
         {"100 3", "200 3", "1335 3", "1420 3"}},
        {StepMode::SpkRythm,
         true,
         TempoDirection::Slower,
         15,
         {"100 4", "200 4", "1365 4", "1480 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        time.Set(milliseconds(0));
        state.tempoOffset = 0;
        state.pcSpeakerMode = c.speaker;
        OpenRoll(kRoll);
        ticks.clear();
        Start(c.mode);
        RunAllUntil(250);

        c.direction == TempoDirection::Faster ? tempo.Faster() : tempo.Slower();
        EXPECT_EQ(state.tempoOffset, c.offset);
        EXPECT_EQ(clock.runningMode(), std::nullopt);
        EXPECT_EQ(tempo.resumeTimer(), c.mode);
        EXPECT_EQ(clock.intervalMs(), 100 + c.offset);

        RunAllUntil(1249);
        EXPECT_EQ(clock.runningMode(), std::nullopt);
        RunAllUntil(1500);
        EXPECT_EQ(ticks, c.expected);
        EXPECT_EQ(tempo.resumeTimer(), std::nullopt);
        clock.Stop();
    }
}

TEST_F(TempoChangeTest, WhileNothingPlaysOnlyTheOffsetAndTheCheckMarkChange) {
    tempo.Faster();
    EXPECT_EQ(state.tempoOffset, -15);
    EXPECT_EQ(tempo.checked(), TempoDirection::Faster);
    EXPECT_EQ(clock.intervalMs(), 100);  // applies from the next roll opened
    RunAllUntil(3000);
    EXPECT_FALSE(changeTimer.due());
    EXPECT_EQ(clock.runningMode(), std::nullopt);
    EXPECT_TRUE(ticks.empty());
    EXPECT_TRUE(backend.events().empty());

    OpenRoll(kRoll);
    EXPECT_EQ(clock.intervalMs(), 85);
}

TEST_F(TempoChangeTest, TheCheckMarkShowsTheLastDirectionAndTheOffsetAddsUp) {
    struct Case {
        const char* clicks;
        int offset;
        TempoDirection checked;
    };
    const Case cases[] = {
        {"F", -15, TempoDirection::Faster},  {"FF", -30, TempoDirection::Faster},
        {"FS", 0, TempoDirection::Slower},   {"SF", 0, TempoDirection::Faster},
        {"SSS", 45, TempoDirection::Slower}, {"FFFFFFFFF", -135, TempoDirection::Faster},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clicks);
        state.tempoOffset = 0;
        for (const char* click = c.clicks; *click != '\0'; ++click) {
            *click == 'F' ? tempo.Faster() : tempo.Slower();
        }
        EXPECT_EQ(state.tempoOffset, c.offset);
        EXPECT_EQ(tempo.checked(), c.checked);
    }
}

TEST_F(TempoChangeTest, ASecondClickWithinTheSecondDoesNotRetime) {
    Start(StepMode::Rythm);
    RunAllUntil(250);
    tempo.Faster();
    RunAllUntil(600);
    tempo.Faster();
    EXPECT_EQ(state.tempoOffset, -30);
    EXPECT_EQ(clock.intervalMs(), 85);
    EXPECT_EQ(tempo.resumeTimer(), StepMode::Rythm);

    RunAllUntil(1500);  // the first click's second ends at 1250
    EXPECT_EQ(ticks, (Ticks{"100 1", "200 1", "1335 1", "1420 1"}));
    OpenRoll(kRoll);
    EXPECT_EQ(clock.intervalMs(), 70);
}

TEST_F(TempoChangeTest, PauseResetAndTheEndOfTheSongForgetTheResume) {
    testing::FakeKeyLights noKeys;
    struct NoLabels final : TransportLabelsView {
        void ShowEnabledLabels(const TransportLabelStates&) override {}
    } labels;
    Transport transport{TransportParts{roll, state, midi, tone, clock, lyrics, noKeys, labels, os,
                                       [] {}, [this] { tempo.CancelPendingResume(); }}};
    struct Case {
        const char* what;
        std::function<void()> stop;
    };
    const Case cases[] = {
        {"pause", [&] { transport.PauseClicked(); }},
        {"reset", [&] { transport.ResetClicked(); }},
        {"end of the song", [&] { transport.SongFinished(); }},
        {"exit", [&] { tempo.CancelPendingResume(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        time.Set(milliseconds(0));
        state.tempoOffset = 0;
        OpenRoll(kRoll);
        ticks.clear();
        transport.ShowSituation(TransportSituation::Opened);
        transport.PlayClicked();
        RunAllUntil(250);
        tempo.Slower();
        RunAllUntil(500);
        c.stop();

        RunAllUntil(3000);
        EXPECT_EQ(clock.runningMode(), std::nullopt);
        EXPECT_EQ(tempo.resumeTimer(), std::nullopt);
        EXPECT_EQ(ticks, (Ticks{"100 1", "200 1"}));
    }
}

TEST_F(TempoChangeTest, TheResumeStartsTheTwinOfTheOutputChosenMeanwhile) {
    struct Case {
        StepMode playing;
        bool speakerBefore;
        bool speakerAfter;
        StepMode resumed;
    };
    const Case cases[] = {
        {StepMode::Rythm, false, true, StepMode::SpkRythm},
        {StepMode::Melody, false, true, StepMode::PCSpk},
        {StepMode::SpkRythm, true, false, StepMode::Rythm},
        {StepMode::PCSpk, true, false, StepMode::Melody},
        {StepMode::Rythm, false, false, StepMode::Rythm},
        {StepMode::PCSpk, true, true, StepMode::PCSpk},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.playing));
        time.Set(milliseconds(0));
        state.pcSpeakerMode = c.speakerBefore;
        Start(c.playing);
        RunAllUntil(150);
        tempo.Faster();
        RunAllUntil(700);
        // The speaker switch finds no running timer to exchange.
        state.pcSpeakerMode = c.speakerAfter;
        RunAllUntil(1150);
        EXPECT_EQ(clock.runningMode(), c.resumed);
        clock.Stop();
    }
}

}  // namespace
}  // namespace rollavox
