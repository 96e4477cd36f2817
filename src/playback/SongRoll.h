#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "profile/ProfileStore.h"

namespace rollavox {

// The reads of a song roll (.rvx, or the Intro roll). Every read gives what the file holds at
// that moment; an absent file, section or key reads as -1 or the default text. Texts come back
// as UTF-8, cut to their capacity in characters.
class SongRoll {
  public:
    // What an absent integer reads as.
    static constexpr int kAbsent = -1;

    explicit SongRoll(ProfileStore& store, std::filesystem::path path = {})
        : store_(store), songPath_(std::move(path)) {}

    const std::filesystem::path& songPath() const { return songPath_; }
    // The roll that was open is read no more, so its parsed copy is let go.
    void SetSongPath(std::filesystem::path path) {
        store_.Forget(songPath_);
        songPath_ = std::move(path);
    }

    std::string SongTitle();  // at most 35 characters, "Untitled" when absent
    int SongLines();
    long long SongTempo();  // 32-bit
    int SongLength();
    int SongIntroStep();
    std::string SongKeyName();        // at most 7 characters, "C" when absent
    std::string WordsLine(int line);  // at most 63 characters, empty when absent
    int StepVolume(int step);
    int StepNoteCode(int step, int index);
    int StepLyricLine(int step);
    int StepMelodyCode(int step);

    // The numbered notes of a step: keys "1", "2", ... up to the first absent one, which hides
    // any key after it. beforeRead runs before every read, the one that finds the gap included,
    // and ends the reading when it answers false; each code read goes to onNote with its key.
    // Answers how many codes were read, or nothing when beforeRead ended the reading.
    template <typename BeforeRead, typename OnNote>
    std::optional<int> ReadStepNotes(int step, BeforeRead&& beforeRead, OnNote&& onNote) {
        for (int key = 1;; ++key) {
            if (!beforeRead()) {
                return std::nullopt;
            }
            const int code = StepNoteCode(step, key);
            if (code == kAbsent) {
                return key - 1;
            }
            onNote(key, code);
        }
    }

  private:
    int ReadInt16(const std::string& section, const std::string& key);
    std::string ReadText(const std::string& section, const std::string& key,
                         const std::string& fallback, std::size_t capacity);

    ProfileStore& store_;
    std::filesystem::path songPath_;
};

// A note code is 100 x (length - 1) + note.
inline int NoteOfCode(int code) {
    return code % 100;
}
inline int LengthOfCode(int code) {
    return code / 100 + 1;
}

}  // namespace rollavox
