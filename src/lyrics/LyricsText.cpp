/*
 * Builds the lyrics box's text from a roll and works out where each line lies in it. The text is
 * UTF-8 with CR LF, but positions are kept in the box's own units, so LyricsLines walks bytes and
 * box positions side by side.
 */
#include "lyrics/LyricsText.h"

#include <algorithm>

#include "playback/SongRoll.h"

namespace rollavox {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

void AppendLine(std::string& text, std::string line) {
    std::replace_if(
        line.begin(), line.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
    text += line;
    text += kLineEnd;
}

// UTF-8 bytes to UTF-16 code units: one per leading byte, two for a four-byte sequence.
int Utf16Length(std::string_view utf8) {
    int units = 0;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // An accented letter of two bytes counts 1; an emoji of four bytes counts 2, its surrogate
        // pair.
        if ((byte & 0xC0) != 0x80) {
            units += byte >= 0xF0 ? 2 : 1;
        }
    }
    return units;
}

}  // namespace

std::string BuildLyricsText(SongRoll& roll) {
    std::string text;
    AppendLine(text, roll.SongTitle());
    const int lines = roll.SongLines();
    for (int i = 0; i <= lines; ++i) {
        AppendLine(text, roll.WordsLine(i));
    }
    return text;
}

LyricsLines::LyricsLines(std::string_view text) {
    int start = 0;
    std::size_t from = 0;
    for (;;) {
        // This searches for either character, not the pair, so a lone CR or LF ends a line too.
        const std::size_t end = text.find_first_of(kLineEnd, from);
        const std::string_view content =
            text.substr(from, end == std::string_view::npos ? std::string_view::npos : end - from);
        const int length = Utf16Length(content);
        if (end == std::string_view::npos) {
            if (!content.empty()) {
                lines_.push_back({start, length});
            }
            return;
        }
        // "Hi", CR LF, "You" gives {0, 3} and then {3, 3}: the line end counts one position though
        // it takes two bytes.
        lines_.push_back({start, length + 1});
        start += length + 1;
        const bool crLf = text.compare(end, kLineEnd.size(), kLineEnd) == 0;
        from = end + (crLf ? kLineEnd.size() : 1);
    }
}

std::optional<TextSelection> LyricsLines::BoxLine(int boxLine) const {
    if (boxLine < 0 || static_cast<std::size_t>(boxLine) >= lines_.size()) {
        return std::nullopt;
    }
    return lines_[static_cast<std::size_t>(boxLine)];
}

std::optional<TextSelection> LyricsLines::WordsLine(int wordsLine) const {
    // Without this check, -1 would select the title.
    if (wordsLine < 0) {
        return std::nullopt;
    }
    return BoxLine(wordsLine + 1);
}

}  // namespace rollavox
