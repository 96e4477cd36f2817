#include "import/SongWords.h"

#include <algorithm>

#include "profile/TextEncoding.h"

namespace rollavox {
namespace {

// Old tools ended their texts with a C string's zero byte.
std::string_view BeforeZero(std::string_view bytes) {
    return bytes.substr(0, bytes.find('\0'));
}

std::string Decode(std::string_view bytes, bool utf8) {
    return utf8 ? std::string(bytes) : Windows1252ToUtf8(bytes);
}

bool IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

std::string_view Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// The marks that stand before a syllable's text.
struct Marks {
    bool word = false;
    bool line = false;
    bool paragraph = false;
    int lineEnds = 0;

    void Add(const Marks& other) {
        word = word || other.word;
        line = line || other.line;
        lineEnds += other.lineEnds;
        // Two line ends in a row leave an empty line: a new paragraph.
        paragraph = paragraph || other.paragraph || lineEnds >= 2;
    }
    void AddLineEnd() { Add(Marks{.line = true, .lineEnds = 1}); }
};

// Takes the marks off the front of the text: "\" a paragraph, "/" a line, CR, LF or CR LF a
// line end, a space a new word.
Marks TakeLeadingMarks(std::string_view& text) {
    Marks marks;
    while (!text.empty()) {
        const char c = text.front();
        if (c == '\\') {
            marks.line = marks.paragraph = true;
        } else if (c == '/') {
            marks.line = true;
        } else if (IsLineEnd(c)) {
            marks.AddLineEnd();
            if (text.starts_with("\r\n")) {
                text.remove_prefix(1);
            }
        } else if (c == ' ' || c == '\t') {
            marks.word = true;
        } else {
            break;
        }
        text.remove_prefix(1);
    }
    return marks;
}

// Takes the line ends, spaces and, in a lyric, a word-joining hyphen off the end of the text:
// what they mark applies to the next syllable.
Marks TakeTrailingMarks(std::string_view& text, bool karaokeText) {
    Marks marks;
    while (!text.empty()) {
        const char c = text.back();
        if (IsLineEnd(c)) {
            marks.AddLineEnd();
            if (text.ends_with("\r\n")) {
                text.remove_suffix(1);
            }
        } else if (c == ' ' || c == '\t') {
            marks.word = true;
        } else {
            break;
        }
        text.remove_suffix(1);
    }
    // Lyrics write "Hap-" "py", the hyphen only joining the syllables of a word; karaoke text
    // joins syllables without one, so a hyphen there is the word's own ("for" "ty-" "ni" "ner").
    if (!karaokeText && !marks.word && !marks.line && text.size() > 1 && text.back() == '-') {
        text.remove_suffix(1);
    }
    return marks;
}

bool IsHeader(std::string_view text) {
    return text.starts_with('@');
}

// When a file carries its words both as lyrics and as karaoke text, the two are the same words
// twice: the kind with more sung events is kept, the karaoke text on a tie, as it has the marks.
bool KeepsKaraokeText(const std::vector<WordsEvent>& events) {
    std::size_t lyrics = 0;
    std::size_t texts = 0;
    for (const WordsEvent& event : events) {
        if (!IsHeader(BeforeZero(event.bytes))) {
            ++(event.karaokeText ? texts : lyrics);
        }
    }
    return texts >= lyrics;
}

class WordsReader {
  public:
    explicit WordsReader(bool utf8) : utf8_(utf8) {}

    void Read(const WordsEvent& event) {
        const std::string decoded = Decode(BeforeZero(event.bytes), utf8_);
        std::string_view text = decoded;
        // A text with line ends inside it is several syllables sung at one time.
        while (!text.empty()) {
            std::size_t end = 0;
            while (end < text.size() && IsLineEnd(text[end])) {
                ++end;
            }
            end = text.find_first_of("\r\n", end);
            if (end != std::string_view::npos) {
                while (end < text.size() && IsLineEnd(text[end])) {
                    ++end;
                }
            }
            ReadPiece(event.tick, text.substr(0, end), event.karaokeText);
            text.remove_prefix(std::min(end, text.size()));
        }
    }

    SongWordsText Finish() { return std::move(words_); }

  private:
    void ReadPiece(std::uint64_t tick, std::string_view text, bool karaokeText) {
        if (IsHeader(text)) {
            ReadHeader(text);
            return;
        }
        Marks marks = pending_;
        marks.Add(TakeLeadingMarks(text));
        const Marks after = TakeTrailingMarks(text, karaokeText);
        if (text.empty()) {
            marks.Add(after);
            pending_ = marks;
            return;
        }
        const bool first = words_.syllables.empty();
        words_.marksLines = words_.marksLines || (!first && marks.line);
        words_.syllables.push_back(Syllable{
            .tick = tick,
            .text = std::string(text),
            .startsWord = first || marks.word || marks.line,
            .startsLine = marks.line,
            .startsParagraph = marks.paragraph,
        });
        pending_ = after;
    }

    void ReadHeader(std::string_view text) {
        if (!text.starts_with("@T")) {
            return;
        }
        std::string value(Trimmed(text.substr(2)));
        if (!words_.title) {
            words_.title = std::move(value);
        } else if (!words_.author) {
            words_.author = std::move(value);
        }
    }

    bool utf8_;
    Marks pending_;
    SongWordsText words_;
};

}  // namespace

std::string DecodeMidiText(std::string_view bytes) {
    const std::string_view text = BeforeZero(bytes);
    return Decode(text, IsUtf8(text));
}

SongWordsText ReadSongWords(const std::vector<WordsEvent>& events) {
    const bool karaokeText = KeepsKaraokeText(events);
    std::string all;
    for (const WordsEvent& event : events) {
        all.append(BeforeZero(event.bytes));
    }
    std::vector<const WordsEvent*> ordered;
    ordered.reserve(events.size());
    for (const WordsEvent& event : events) {
        if (event.karaokeText == karaokeText || IsHeader(BeforeZero(event.bytes))) {
            ordered.push_back(&event);
        }
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const WordsEvent* a, const WordsEvent* b) { return a->tick < b->tick; });
    // One encoding for the whole file, so a Windows-1252 pair that happens to be valid UTF-8
    // is not read as UTF-8 in one syllable alone.
    WordsReader reader(IsUtf8(all));
    for (const WordsEvent* event : ordered) {
        reader.Read(*event);
    }
    return reader.Finish();
}

}  // namespace rollavox
