#pragma once

#include <chrono>
#include <vector>

#include "platform/Clock.h"
#include "songmaker/SongMaking.h"

namespace rollavox::testing {

// The one player as the Song Maker sees it: what it was given to play, and when.
class ListeningPlayer final : public MadeSongPlayer {
  public:
    explicit ListeningPlayer(const MonotonicClock& time) : time_(time) {}
    bool Play(const RollContent& roll) override {
        played.push_back({roll, time_.Now()});
        return playable;
    }
    void Stop() override { ++stops; }
    // Step 1 sounds one step after the last PLAY, at the roll's own pace.
    int StepNearest(Nanoseconds at) const override {
        const Played& last = played.back();
        return static_cast<int>(
            UnitsNearest(at - last.at, std::chrono::milliseconds(last.roll.stepMs)));
    }

    struct Played {
        RollContent roll;
        Nanoseconds at;
    };
    std::vector<Played> played;
    int stops = 0;
    bool playable = true;

  private:
    const MonotonicClock& time_;
};

}  // namespace rollavox::testing
