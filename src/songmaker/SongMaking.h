#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/Clock.h"
#include "songmaker/Metronome.h"
#include "songmaker/SongRecording.h"
#include "songmaker/SungLines.h"

namespace rollavox {

// Where the making of a song stands.
enum class MakingStage { Setting, CountingIn, Recording, Recorded };

// The Song Maker's work behind its window: the song's shape until the first pass, RECORD with its
// count-in and clicks, the notes played during a pass, UNDO, the melody pass and the words, and
// the one line that says what to do next.
class SongMaking {
  public:
    SongMaking(Metronome& metronome, const MonotonicClock& time);

    // Tempo and length are the song's own once a pass is kept; false when they cannot change.
    bool SetShape(SongShape shape);
    const SongShape& shape() const { return recording_.shape(); }

    // A bar of count-in, then a pass over what was recorded before, until the song's end.
    void Record();
    // The pass ends now; what was played is kept.
    void StopRecording();
    void Undo();
    void MarkMelody(std::optional<int> pass) { recording_.MarkMelody(pass); }

    // A note played on any keyboard; heard and lit elsewhere, recorded only during a pass.
    void Press(int pitch, int velocity, NoteSource source);
    void Release(int pitch, NoteSource source);

    void SetWords(std::string_view text) { words_.SetText(text); }

    MakingStage stage() const { return stage_; }
    const SongRecording& recording() const { return recording_; }
    const SungLines& words() const { return words_; }
    // What to do next, in one line.
    std::string NextStep() const;

    // Called whenever the stage or the recording changes, for the window to show it.
    void SetChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }

  private:
    void OnStep(int step);
    void Changed() const;

    Metronome& metronome_;
    const MonotonicClock& time_;
    SongRecording recording_{SongShape{}};
    SungLines words_;
    MakingStage stage_ = MakingStage::Setting;
    std::function<void()> onChange_;
};

}  // namespace rollavox
