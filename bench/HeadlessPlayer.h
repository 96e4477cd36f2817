#pragma once

#include <QCoreApplication>

#include "app/QtOneShotTimer.h"
#include "playback/SongPlayer.h"
#include "support/FakeViews.h"

namespace rollavox::bench {

// The labels of the main window; the run ends when the song has, leaving only OPEN enabled, and
// keeps the time it ended.
class SongEndQuits final : public TransportLabelsView, public TranspositionBar {
  public:
    explicit SongEndQuits(const MonotonicClock& time) : time_(time) {}
    void ShowEnabledLabels(const TransportLabelStates& states) override {
        if (playing_ && states == EnabledLabels(TransportSituation::Idle)) {
            ended = time_.Now();
            QCoreApplication::quit();
        }
        playing_ = states == EnabledLabels(TransportSituation::Playing);
    }
    void ClearTransposition() override {}

    Nanoseconds ended{0};

  private:
    const MonotonicClock& time_;
    bool playing_ = false;
};

// The one player on the real Qt event loop and precise timers, with no windows: what the
// benchmarks play a roll through.
struct HeadlessPlayer {
    HeadlessPlayer(SongRoll& roll, PlaybackState& state, MidiOut& midi, ToneOut& tone,
                   const MonotonicClock& time)
        : stepTimer(time),
          tailTimer(time),
          resumeTimer(time),
          labels(time),
          player(SongPlayerParts{roll, state, midi, tone, time, lyrics, keys, labels, labels, os,
                                 [] { QCoreApplication::processEvents(); }},
                 SongPlayerTimers{stepTimer, tailTimer, resumeTimer}) {
        player.RollOpened();
        roll.SongLength();  // parsed once, as opening the roll does
    }

    QtOneShotTimer stepTimer;
    QtOneShotTimer tailTimer;
    QtOneShotTimer resumeTimer;
    testing::FakeLyricsView lyrics;
    testing::FakeKeyLights keys;
    SongEndQuits labels;
    OsVersion os;
    SongPlayer player;
};

}  // namespace rollavox::bench
