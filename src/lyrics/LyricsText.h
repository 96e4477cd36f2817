#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rollavox {

class SongRoll;

// What the lyrics box shows when no song is loaded.
inline constexpr std::string_view kIdleText = "ROLLAVOX";

// The box's text for the open roll, UTF-8: the title, then words lines 0 to Lines, each ended
// by CR LF. A line break inside a line's own text becomes a space, so words line n always stays
// box line n + 1.
std::string BuildLyricsText(SongRoll& roll);

// A selection in the lyrics box, counted as the box counts: UTF-16 code units, and each line
// end (CR LF, or a lone CR or LF) one position.
struct TextSelection {
    int start = 0;
    int length = 0;
    bool operator==(const TextSelection&) const = default;
};

// Where each line of a text lies, found once so that a line is looked up by its number.
class LyricsLines {
  public:
    LyricsLines() = default;
    explicit LyricsLines(std::string_view text);

    // Box line n of the text (the title is line 0) together with its line end; a last line
    // without a line end is selected to the end of the text. Nothing for a number that names
    // no line: the empty rest after the final line end is not a line.
    std::optional<TextSelection> BoxLine(int boxLine) const;
    // Words line n, which is box line n + 1; nothing for a negative n, which names no words
    // line.
    std::optional<TextSelection> WordsLine(int wordsLine) const;

  private:
    std::vector<TextSelection> lines_;
};

}  // namespace rollavox
