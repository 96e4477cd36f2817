#pragma once

#include <string>

#include "playback/PlaybackState.h"
#include "playback/SongRoll.h"

namespace rollavox {

// The transposition window's caption and bar, as the program sets them.
class TranspositionView {
  public:
    virtual ~TranspositionView() = default;
    virtual void ShowOriginalKey(const std::string& text) = 0;
    // Moves the bar without reporting the move back.
    virtual void ShowBar(int value) = 0;
};

// The shift of the song's key in half steps: the bar is only a proposal until OK.
class Transposition {
  public:
    static constexpr int kLowest = -6;
    static constexpr int kHighest = 6;

    Transposition(PlaybackState& state, SongRoll& roll, TranspositionView& view)
        : state_(state), roll_(roll), view_(view) {}

    // Each showing names the key of the roll open at that moment and shows the shift in force.
    void Shown();
    void MoveBar(int value) { bar_ = value; }
    void Ok() { state_.transpose = bar_; }
    // Clears any shift, also one chosen earlier with OK.
    void Cancel();
    // RESET on the main window has cleared the shift; the bar follows.
    void ClearBar();

    int bar() const { return bar_; }

  private:
    void SetBar(int value);

    PlaybackState& state_;
    SongRoll& roll_;
    TranspositionView& view_;
    int bar_ = 0;
};

}  // namespace rollavox
