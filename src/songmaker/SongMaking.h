#pragma once

#include <functional>
#include <optional>
#include <string>

#include "import/RollText.h"
#include "lyrics/SongFolder.h"
#include "platform/Clock.h"
#include "songmaker/MadeSong.h"
#include "songmaker/Metronome.h"
#include "songmaker/SongRecording.h"
#include "songmaker/SungLines.h"

namespace rollavox {

// Where the making of a song stands.
enum class MakingStage { Setting, CountingIn, Recording, Recorded, Playing, Syncing };

// The program's one player, as the Song Maker plays its song through it.
class MadeSongPlayer {
  public:
    virtual ~MadeSongPlayer() = default;
    // Plays the roll from its step 1, which sounds one step from now; false when it cannot.
    virtual bool Play(const RollContent& roll) = 0;
    // The song stops where it is.
    virtual void Stop() = 0;
    // The step of the song playing nearest a moment, as the listener hears it at the pace it
    // plays (the tempo setting included); half way goes to the later step.
    virtual int StepNearest(Nanoseconds at) const = 0;
};

// Everything the making of a song reaches, owned elsewhere.
struct SongMakingParts {
    Metronome& metronome;
    MadeSongPlayer& player;
    SongFolder& songs;
    const MonotonicClock& time;
};

// The Song Maker's work behind its window: the song's shape until the first pass, RECORD with its
// count-in and clicks over the passes before, the notes played during a pass, UNDO, the melody
// pass, the words and the steps SYNC taps for them, PLAY, SAVE, and the one line that says what
// to do next.
class SongMaking {
  public:
    explicit SongMaking(SongMakingParts parts);

    // Tempo and length are the song's own once a pass is kept; false when they cannot change.
    bool SetShape(SongShape shape);
    const SongShape& shape() const { return recording_.shape(); }
    void SetNaming(SongNaming naming);
    const SongNaming& naming() const { return naming_; }

    // A bar of count-in, then a pass over what was recorded before, until the song's end.
    void Record();
    // What plays or records ends now; the notes of a pass are kept.
    void Stop();
    void Undo();
    // Everything made is let go, the song's tempo and length kept, for a new song.
    void Clear();
    void MarkMelody(std::optional<int> pass);

    // A note played on any keyboard; heard and lit elsewhere, recorded only during a pass.
    void Press(int pitch, int velocity, NoteSource source);
    void Release(int pitch, NoteSource source);

    // The song so far, through the one player.
    void Play();
    // Plays the song so far for the words' steps to be tapped, in place of those tapped before.
    void Sync();
    // A line begins now, during SYNC.
    void Tap();
    // The player has come to the song's end.
    void SongEnded();

    void SetWords(std::string_view text);
    // Moves a sung line's step by hand, one step earlier (-1) or later (+1).
    bool MoveLine(int line, int by);

    // Writes the song as a new roll in the user's song folder; answers what to tell the user.
    std::string Save();
    // Something made since the last SAVE would be lost with the window.
    bool unsaved() const { return unsaved_; }
    // The name the roll is saved under, without its folder or extension.
    std::string FileStem() const;

    MakingStage stage() const { return stage_; }
    // While a pass counts in or records, the keys play into it.
    bool TakesNotes() const {
        return stage_ == MakingStage::CountingIn || stage_ == MakingStage::Recording;
    }
    const SongRecording& recording() const { return recording_; }
    const SungLines& words() const { return words_; }
    // What to do next, in one line.
    std::string NextStep() const;

    // Called whenever the stage or the recording changes, for the window to show it.
    void SetChangeHandler(std::function<void()> handler) { onChange_ = std::move(handler); }

  private:
    void OnStep(int step);
    bool PlayRoll(const RollContent& roll);
    void StopPlayer();
    // Something was made or changed: there is work to lose until the next SAVE.
    void Edited();
    void Changed() const;

    SongMakingParts parts_;
    SongRecording recording_{SongShape{}};
    SungLines words_;
    SongNaming naming_;
    // The passes before the one being recorded, played from its step 1.
    std::optional<RollContent> accompaniment_;
    MakingStage stage_ = MakingStage::Setting;
    bool unsaved_ = false;
    bool playerRuns_ = false;
    std::function<void()> onChange_;
};

}  // namespace rollavox
