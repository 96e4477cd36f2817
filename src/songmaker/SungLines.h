#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "songmaker/SongShape.h"

namespace rollavox {

// The words of a made song, one sung line to a line of the text (empty lines are not sung), and
// the step each line begins on. SYNC taps the lines' steps in order while the song plays; a step
// may then be moved by hand. Two lines never begin on one step, since a step lights one line.
class SungLines {
  public:
    // The words as typed, UTF-8. Lines keep the steps they had by their place.
    void SetText(std::string_view text);
    // The sung lines as the roll holds them: Windows-1252, without outer spaces.
    const std::vector<std::string>& lines() const { return lines_; }
    // What the user must mend before the words fit a roll: the first line longer than a roll
    // holds, or nothing.
    std::optional<std::string> Problem() const;

    // A SYNC pass begins; it replaces the steps of the one before.
    void BeginSync(const SongShape& shape);
    // The next line not yet tapped in this pass begins on the step tapped (at least step 1), or
    // the step after the line before it when that is later. Answers which line, or nothing when
    // every line has its step or the song is over.
    std::optional<int> Tap(int step);

    // Moves a line's step one step earlier (-1) or later (+1); false, and nothing moves, when it
    // would leave the song or meet the line before or after.
    bool Move(int line, int by);
    std::optional<int> StepOf(int line) const;
    // The sung line typed on this line of the text (1-based), or none for an empty one.
    std::optional<int> LineOfText(int textLine) const;
    // The first line without a step: the one the next tap of a SYNC pass sets.
    std::optional<int> NextToTap() const;

  private:
    struct Line {
        int textLine = 0;  // 1-based, as the user counts the text's lines
        int characters = 0;
    };

    std::vector<std::string> lines_;
    std::vector<Line> sources_;
    std::vector<std::optional<int>> steps_;
    SongShape shape_;
    std::size_t tapped_ = 0;
};

}  // namespace rollavox
