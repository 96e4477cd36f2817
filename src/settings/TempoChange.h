#pragma once

#include <optional>

#include "playback/PlaybackState.h"
#include "playback/SongPlayer.h"

namespace rollavox {

enum class TempoDirection { Faster, Slower };

// "Faster" and "Slower": the tempo offset moves by 15 ms a step, and a song that plays halts for
// one second and goes on at the new tempo from the step it had reached.
class TempoChange {
  public:
    static constexpr int kStepMs = 15;

    TempoChange(PlaybackState& state, SongPlayer& player) : state_(state), player_(player) {}

    void Faster() { Change(TempoDirection::Faster); }
    void Slower() { Change(TempoDirection::Slower); }

    // The item carrying the check mark: the direction of the last change, none before it.
    std::optional<TempoDirection> checked() const { return checked_; }

  private:
    void Change(TempoDirection direction);

    PlaybackState& state_;
    SongPlayer& player_;
    std::optional<TempoDirection> checked_;
};

}  // namespace rollavox
