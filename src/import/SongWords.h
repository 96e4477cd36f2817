#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rollavox {

// A words event of a MIDI file: a lyric (meta 0x05) or a karaoke text event (meta 0x01).
struct WordsEvent {
    std::uint64_t tick = 0;
    std::string bytes;  // as they stand in the file
    bool karaokeText = false;
};

// One sung piece of text, decoded to UTF-8, with the karaoke marks taken off.
struct Syllable {
    std::uint64_t tick = 0;
    std::string text;  // UTF-8, without the leading space or mark
    bool startsWord = false;
    bool startsLine = false;       // the file marked a new line ("/", or a line end in a lyric)
    bool startsParagraph = false;  // the file marked a new paragraph ("\")
};

struct SongWordsText {
    std::optional<std::string> title;   // first "@T" line
    std::optional<std::string> author;  // second "@T" line
    std::vector<Syllable> syllables;    // in time order, headers ("@...") left out
    bool marksLines = false;            // the file marks its own lines
};

// A line of words as the roll holds it, with the time its first syllable is sung.
struct WordsLine {
    std::string text;  // UTF-8, at most 63 characters once in Windows-1252
    std::uint64_t tick = 0;
    bool startsParagraph = false;  // the file began a new verse here, after earlier lines
};

// Decodes a text of the file: UTF-8 when it decodes as UTF-8, Windows-1252 otherwise.
std::string DecodeMidiText(std::string_view bytes);

// Reads a words track's events with the karaoke conventions.
SongWordsText ReadSongWords(const std::vector<WordsEvent>& events);

// Groups syllables into lines: at the file's own marks when it has them; otherwise at phrase ends
// (a rest in the melody before the syllable, a syllable ending in , . ; ! ?) once the line holds
// 20 characters; and always before a line would pass 63 characters, at its last phrase end when
// it has one, else at the last word. melodyRests are the ticks at which a rest in the melody ends
// (a melody note starts after a gap); a rest counts before the syllable sung nearest to it. A
// line cut out of one long syllable has that syllable's tick.
std::vector<WordsLine> BreakIntoLines(const SongWordsText& words,
                                      const std::vector<std::uint64_t>& melodyRests);

// The nearest Windows-1252 text for a UTF-8 text: characters it has stay ("é", "…", "—"), those
// outside it become their nearest ASCII form ("ŝ" → "s", "‐" → "-", "⋯" → "...", any other "?");
// control characters are left out, a tab becomes a space.
std::string ToWindows1252(std::string_view utf8);

}  // namespace rollavox
