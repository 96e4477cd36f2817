#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "import/SongWords.h"
#include "profile/TextEncoding.h"

namespace rollavox {
namespace {

// A roll's words line holds at most 63 characters.
constexpr std::size_t kLongestLine = 63;
// A phrase end breaks a line only once the line holds this much, so a song of short phrases
// ("Twinkle, twinkle, little star,") does not become a column of one or two words.
constexpr std::size_t kShortestPhraseLine = 20;

struct Piece {
    std::string text;
    std::uint64_t tick = 0;
};

struct Word {
    std::vector<Piece> pieces;
    bool startsLine = false;
    bool startsParagraph = false;
    bool restBefore = false;
    bool phraseBefore = false;  // a line may end before this word

    std::string Text() const {
        std::string text;
        for (const Piece& piece : pieces) {
            text += piece.text;
        }
        return text;
    }
};

std::size_t Width(std::string_view utf8) {
    return ToWindows1252(utf8).size();
}

// Whether the text ends a phrase: its last mark, before closing quotes and brackets, is one of
// , . ; ! ?
bool EndsPhrase(std::string_view text) {
    constexpr std::array<std::string_view, 7> kClosers = {"'",      "\"",     ")",     "]",
                                                          "\u2019", "\u201D", "\u00BB"};
    for (bool stripped = true; stripped;) {
        stripped = false;
        for (const std::string_view closer : kClosers) {
            if (text.size() > closer.size() && text.ends_with(closer)) {
                text.remove_suffix(closer.size());
                stripped = true;
            }
        }
    }
    return !text.empty() && std::string_view(",.;!?").find(text.back()) != std::string_view::npos;
}

// For each syllable, whether a rest of the melody ends before it: each rest belongs to the
// syllable sung nearest to it, the later one on a tie.
std::vector<bool> RestsBefore(const std::vector<Syllable>& syllables,
                              const std::vector<std::uint64_t>& melodyRests) {
    std::vector<bool> restBefore(syllables.size(), false);
    if (syllables.empty()) {
        return restBefore;
    }
    for (const std::uint64_t rest : melodyRests) {
        const auto later = std::lower_bound(
            syllables.begin(), syllables.end(), rest,
            [](const Syllable& syllable, std::uint64_t tick) { return syllable.tick < tick; });
        const bool earlierIsNearer =
            later == syllables.end() ||
            (later != syllables.begin() && rest - std::prev(later)->tick < later->tick - rest);
        const auto nearest = earlierIsNearer ? std::prev(later) : later;
        restBefore[static_cast<std::size_t>(nearest - syllables.begin())] = true;
    }
    return restBefore;
}

// The words of the song: syllables joined into words, a syllable's inner spaces splitting it.
std::vector<Word> CollectWords(const std::vector<Syllable>& syllables,
                               const std::vector<bool>& restBefore) {
    std::vector<Word> words;
    for (std::size_t i = 0; i < syllables.size(); ++i) {
        const Syllable& syllable = syllables[i];
        const std::string_view text = syllable.text;
        bool startsWord = syllable.startsWord || syllable.startsLine || text.starts_with(' ');
        bool first = true;
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = std::min(text.find(' ', at), text.size());
            if (end > at) {
                if (startsWord || words.empty()) {
                    Word& word = words.emplace_back();
                    word.startsLine = first && syllable.startsLine;
                    word.startsParagraph = first && syllable.startsParagraph;
                    word.restBefore = first && restBefore[i];
                }
                words.back().pieces.push_back(
                    {std::string(text.substr(at, end - at)), syllable.tick});
                first = false;
                startsWord = true;
            }
            at = end + 1;
        }
    }
    for (std::size_t w = 1; w < words.size(); ++w) {
        words[w].phraseBefore = words[w].restBefore || EndsPhrase(words[w - 1].Text());
    }
    return words;
}

class LineFiller {
  public:
    LineFiller(std::span<const Word> words, bool breakAtPhrases)
        : words_(words), breakAtPhrases_(breakAtPhrases) {}

    void FillInto(std::vector<WordsLine>& lines) {
        for (std::size_t w = 0; w < words_.size(); ++w) {
            const Word& word = words_[w];
            const std::size_t wordWidth = Width(word.Text());
            if (!current_.empty() && breakAtPhrases_ && word.phraseBefore &&
                Width(Joined(current_.size())) >= kShortestPhraseLine) {
                Flush(lines, current_.size());
            }
            while (!current_.empty() &&
                   Width(Joined(current_.size())) + 1 + wordWidth > kLongestLine) {
                Flush(lines, LastPhraseEnd());
            }
            if (wordWidth > kLongestLine) {
                CutLongWord(word, lines);
            } else {
                current_.push_back(w);
            }
        }
        Flush(lines, current_.size());
    }

  private:
    // The text of the first count words of the line being filled.
    std::string Joined(std::size_t count) const {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) {
            if (i > 0) {
                text += ' ';
            }
            text += words_[current_[i]].Text();
        }
        return text;
    }

    // Where an overfull line is best cut: before its last phrase end, else before the new word.
    std::size_t LastPhraseEnd() const {
        for (std::size_t i = current_.size(); i-- > 1;) {
            if (words_[current_[i]].phraseBefore) {
                return i;
            }
        }
        return current_.size();
    }

    void Flush(std::vector<WordsLine>& lines, std::size_t count) {
        if (count == 0) {
            return;
        }
        const Word& first = words_[current_.front()];
        lines.push_back(
            {Joined(count), first.pieces.front().tick, first.startsParagraph && !lines.empty()});
        current_.erase(current_.begin(), current_.begin() + static_cast<std::ptrdiff_t>(count));
    }

    // A word too long for any line is cut where it fills one.
    void CutLongWord(const Word& word, std::vector<WordsLine>& lines) const {
        WordsLine line{{}, word.pieces.front().tick, word.startsParagraph && !lines.empty()};
        std::size_t width = 0;
        for (const Piece& piece : word.pieces) {
            for (std::size_t at = 0; at < piece.text.size();) {
                const std::size_t from = at;
                NextUtf8CodePoint(piece.text, at);
                const std::string_view character =
                    std::string_view(piece.text).substr(from, at - from);
                const std::size_t characterWidth = Width(character);
                if (width + characterWidth > kLongestLine) {
                    lines.push_back(std::move(line));
                    line = WordsLine{{}, piece.tick, false};
                    width = 0;
                }
                line.text += character;
                width += characterWidth;
            }
        }
        lines.push_back(std::move(line));
    }

    std::span<const Word> words_;
    bool breakAtPhrases_;
    std::vector<std::size_t> current_;  // the words of the line being filled
};

}  // namespace

std::vector<WordsLine> BreakIntoLines(const SongWordsText& words,
                                      const std::vector<std::uint64_t>& melodyRests) {
    const std::vector<Word> all =
        CollectWords(words.syllables, RestsBefore(words.syllables, melodyRests));
    std::vector<WordsLine> lines;
    if (!words.marksLines) {
        LineFiller(all, true).FillInto(lines);
        return lines;
    }
    // Each marked line on its own, cut only when it is too long.
    std::size_t begin = 0;
    for (std::size_t w = 1; w <= all.size(); ++w) {
        if (w == all.size() || all[w].startsLine) {
            LineFiller(std::span(all).subspan(begin, w - begin), false).FillInto(lines);
            begin = w;
        }
    }
    return lines;
}

}  // namespace rollavox
