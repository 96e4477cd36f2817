/*
 * Checks the text side of the import in four parts: decoding the bytes of MIDI texts, reading
 * lyric and text events into syllables, breaking syllables into lines, and turning UTF-8 into
 * Windows-1252. Most cases stand in tables run by parameterised tests. To keep these readable,
 * Marked() writes syllables as one string with signs for their starts, Sung() reads such a string
 * back into syllables ten ticks apart, and Shown() writes each finished line with its tick.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "import/SongWords.h"

namespace rollavox {
namespace {

// Used by the tables to name their tests. GoogleTest wants a std::string of letters, digits and
// underscores, different for each case of a table.
std::string Name(std::string_view name) {
    return std::string(name);
}

struct DecodeCase {
    const char* name;
    std::string bytes;
    std::string utf8;
};

class DecodeMidiTextTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeMidiTextTest, GivesUtf8) {
    EXPECT_EQ(DecodeMidiText(GetParam().bytes), GetParam().utf8);
}

// Bytes that are valid UTF-8 throughout are read as such, otherwise the whole text is
// Windows-1252: in C3 A9 E9 the first two bytes alone would be one accented letter, but the lone
// E9 makes all three single letters. C0 AF is a two-byte spelling of "/", which UTF-8 forbids. The
// last case passes its length of 4, since a plain literal would already end at the zero byte and
// the test would never hand over what follows it.
INSTANTIATE_TEST_SUITE_P(
    Texts, DecodeMidiTextTest,
    ::testing::Values(
        DecodeCase{"Ascii", "Hello", "Hello"}, DecodeCase{"Utf8Accent", "Caf\xC3\xA9", "Caf\u00E9"},
        DecodeCase{"Utf8CurlyQuotes", "\xE2\x80\x9CHi\xE2\x80\x9D it\xE2\x80\x99s",
                   "\u201CHi\u201D it\u2019s"},
        DecodeCase{"Windows1252Accent", "Caf\xE9", "Caf\u00E9"},
        DecodeCase{"Windows1252CurlyQuotes", "\x93Hi\x94 it\x92s", "\u201CHi\u201D it\u2019s"},
        DecodeCase{"Windows1252EuroAndDash", "\x80 5 \x96 \x85", "\u20AC 5 \u2013 \u2026"},
        DecodeCase{"OneBadByteMakesItAllWindows1252", "\xC3\xA9\xE9", "\u00C3\u00A9\u00E9"},
        DecodeCase{"OverlongFormIsNotUtf8", "\xC0\xAF", "\u00C0\u00AF"},
        DecodeCase{"ZeroByteEndsTheText", std::string("Hi\0\xE9", 4), "Hi"}),
    [](const auto& info) { return Name(info.param.name); });

// The last field tells the two kinds apart, false for a lyric event and true for a text event.
// ReadSongWords keeps one kind when a song has both, and reads hyphens differently in each.
WordsEvent Lyric(std::uint64_t tick, std::string bytes) {
    return {tick, std::move(bytes), false};
}

WordsEvent Text(std::uint64_t tick, std::string bytes) {
    return {tick, std::move(bytes), true};
}

// Events one tick apart.
std::vector<WordsEvent> Lyrics(const std::vector<std::string>& texts) {
    std::vector<WordsEvent> events;
    events.reserve(texts.size());
    for (const std::string& text : texts) {
        // The size before the push is the index of the new event, so the ticks run 0, 1, 2 and
        // keep the list's order.
        events.push_back(Lyric(events.size(), text));
    }
    return events;
}

std::vector<WordsEvent> Texts(const std::vector<std::string>& texts) {
    std::vector<WordsEvent> events;
    events.reserve(texts.size());
    for (const std::string& text : texts) {
        // Numbered like Lyrics(), but as text events, the kind in which karaoke files hold their
        // words.
        events.push_back(Text(events.size(), text));
    }
    return events;
}

// The syllables as one text: "\" before a paragraph, "/" before a line, " " before a word, "|"
// between syllables.
std::string Marked(const std::vector<Syllable>& syllables) {
    std::string out;
    for (const Syllable& syllable : syllables) {
        if (!out.empty()) {
            out += '|';
        }
        // The strongest start is tested first, because a paragraph's start can also be flagged as
        // the start of a line and a word, and a syllable gets one sign only. "\Hel" and "lo" come
        // out as "\Hel|lo", where the missing sign shows that "lo" goes on with the word.
        if (syllable.startsParagraph) {
            out += '\\';
        } else if (syllable.startsLine) {
            out += '/';
        } else if (syllable.startsWord) {
            out += ' ';
        }
        out += syllable.text;
    }
    return out;
}

// The syllables are written as Marked() gives them. The defaults are checked too: a case that
// names no title, author or line marks expects that none are found.
struct KaraokeCase {
    const char* name;
    std::vector<WordsEvent> events;
    std::string syllables;
    bool marksLines = false;
    std::optional<std::string> title = std::nullopt;
    std::optional<std::string> author = std::nullopt;
};

class ReadSongWordsTest : public ::testing::TestWithParam<KaraokeCase> {};

TEST_P(ReadSongWordsTest, ReadsTheMarks) {
    const SongWordsText words = ReadSongWords(GetParam().events);
    // One string covers texts and starts of all syllables, so a failure shows the whole reading at
    // once.
    EXPECT_EQ(Marked(words.syllables), GetParam().syllables);
    EXPECT_EQ(words.marksLines, GetParam().marksLines);
    EXPECT_EQ(words.title, GetParam().title);
    EXPECT_EQ(words.author, GetParam().author);
}

// The first "@T" line is the title, the second the author, later ones are dropped. A hyphen that
// ends a lyric joins it to the next and vanishes, while karaoke text keeps it. A line end may come
// before, after or between syllables; an empty line, as in "you\r\n" then "\r\nNext ", starts a
// paragraph. Marks on the first syllable alone don't count as marking lines. Where both kinds of
// event are present, text wins over the same number of lyrics, but one stray text loses to two
// lyrics.
INSTANTIATE_TEST_SUITE_P(
    Events, ReadSongWordsTest,
    ::testing::Values(
        KaraokeCase{"KaraokeFile",
                    Texts({"@KMIDI KARAOKE FILE", "@V0100", "@LENGL", "@TAmazing Grace ",
                           "@TJohn Newton", "@Ifrom a hymnal", "\\A", "ma", "zing", " grace!",
                           "/How", " sweet", "\\'Twas", " grace"}),
                    "\\A|ma|zing| grace!|/How| sweet|\\'Twas| grace", true, "Amazing Grace",
                    "John Newton"},
        KaraokeCase{"FurtherTitleLinesAreHeaders", Texts({"@TSong", "@TAuthor", "@TMore", "La"}),
                    " La", false, "Song", "Author"},
        KaraokeCase{"AMarkBeforeTheFirstSyllableMarksNoLines", Texts({"\\Hel", "lo", " world"}),
                    "\\Hel|lo| world"},
        KaraokeCase{"TrailingSpaceEndsAWord", Lyrics({"Hap", "py ", "birth", "day ", "to ", "you"}),
                    " Hap|py| birth|day| to| you"},
        KaraokeCase{"HyphenJoinsSyllables", Lyrics({"Hap-", "py ", "birth-", "day"}),
                    " Hap|py| birth|day"},
        KaraokeCase{"AKaraokeHyphenIsTheWordsOwn", Texts({"@TMiner", "\\For", "ty-", "ni", "ner"}),
                    "\\For|ty-|ni|ner", false, "Miner"},
        KaraokeCase{"LineEndsAfterSyllables",
                    Lyrics({"to ", "you\r\n", "Hap", "py\r", "more\n", "x"}),
                    " to| you|/Hap|py|/more|/x", true},
        KaraokeCase{"LineEndsBeforeSyllables", Lyrics({"to ", "you", "\r\nHap", "\rpy", "\nx"}),
                    " to| you|/Hap|/py|/x", true},
        KaraokeCase{"ALineEndAlone", Lyrics({"you", "\r", "Next", " \n", "last"}),
                    " you|/Next|/last", true},
        KaraokeCase{"AnEmptyLineStartsAParagraph",
                    Lyrics({"you\r\n", "\r\nNext ", "one\n\n", "two"}), " you|\\Next| one|\\two",
                    true},
        KaraokeCase{"LineEndsInsideAText", Lyrics({"Happy birthday\r\nto you\r", "Dear"}),
                    " Happy birthday|/to you|/Dear", true},
        KaraokeCase{"KaraokeTextKeptOverTheSameLyrics",
                    {Text(0, "\\Row"), Lyric(0, "Row "), Text(1, " row"), Lyric(1, "row "),
                     Text(2, "/boat"), Lyric(2, "boat")},
                    "\\Row| row|/boat",
                    true},
        KaraokeCase{"LyricsKeptOverFewerTexts",
                    {Text(0, "Copyright notice"), Lyric(0, "Row "), Lyric(1, "row")},
                    " Row| row"},
        KaraokeCase{"InTimeOrder",
                    {Lyric(5, "two"), Lyric(1, "one "), Lyric(9, " three")},
                    " one| two| three"},
        KaraokeCase{"Utf8File", Lyrics({"Caf\xC3\xA9 ", "\xE2\x80\x9Cyes\xE2\x80\x9D"}),
                    " Caf\u00E9| \u201Cyes\u201D"},
        // A valid UTF-8 pair in a Windows-1252 file is read as Windows-1252 with the rest.
        KaraokeCase{"Windows1252File", Lyrics({"Caf\xE9 ", "\xC3\xA9t\xE9"}),
                    " Caf\u00E9| \u00C3\u00A9t\u00E9"},
        KaraokeCase{"TitleDecodedToo", Texts({"@TCaf\xE9", "x"}), " x", false, "Caf\u00E9"}),
    [](const auto& info) { return Name(info.param.name); });

TEST(ReadSongWords, KeepsEachSyllablesTick) {
    // One event may hold several syllables: "lo\r\nthere" splits at its line end and both parts
    // keep tick 120. The lyric on 130 is left out because this song's words are in its text
    // events, and the title line on tick 0 gives no syllable.
    const SongWordsText words =
        ReadSongWords({Text(0, "@TSong"), Text(96, "\\Hel"), Text(120, "lo\r\nthere"),
                       Lyric(130, "ignored"), Text(144, "/friend")});
    std::vector<std::uint64_t> ticks;
    for (const Syllable& syllable : words.syllables) {
        ticks.push_back(syllable.tick);
    }
    EXPECT_EQ(Marked(words.syllables), "\\Hel|lo|/there|/friend");
    EXPECT_EQ(ticks, (std::vector<std::uint64_t>{96, 120, 120, 144}));
}

// Syllables ten ticks apart from marked text as Marked() writes it.
SongWordsText Sung(std::string_view marked) {
    SongWordsText words;
    std::uint64_t tick = 0;
    while (!marked.empty()) {
        // After the last "|" find returns npos, and min turns that into the rest of the string.
        const std::size_t end = std::min(marked.find('|'), marked.size());
        std::string_view text = marked.substr(0, end);
        Syllable syllable;
        syllable.tick = tick;
        // Each start implies the weaker ones: "\" sets all three flags, "/" sets line and word, a
        // space only the word. So startsWord is true just when there is a sign to take off.
        syllable.startsParagraph = text.starts_with('\\');
        syllable.startsLine = syllable.startsParagraph || text.starts_with('/');
        syllable.startsWord = syllable.startsLine || text.starts_with(' ');
        if (syllable.startsWord) {
            text.remove_prefix(1);
        }
        syllable.text = text;
        // A mark on the first syllable, at tick 0, doesn't count, in keeping with what
        // ReadSongWords reports: "\One| two" marks no lines, "\One|/Two" does.
        words.marksLines = words.marksLines || (syllable.startsLine && tick > 0);
        words.syllables.push_back(syllable);
        // Steps over the "|" as well, except at the end, where there is none and removing more
        // than is left isn't allowed. A "|" at the very end adds no empty syllable.
        marked.remove_prefix(std::min(end + 1, marked.size()));
        tick += 10;
    }
    return words;
}

std::string Repeated(std::string_view syllable, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) {
        out += syllable;
    }
    return out;
}

// A line as "tick text", "\" in front when it starts a paragraph.
std::vector<std::string> Shown(const std::vector<WordsLine>& lines) {
    std::vector<std::string> out;
    out.reserve(lines.size());
    for (const WordsLine& line : lines) {
        // The tick is that of the line's first syllable, so a case such as "\30 Four" checks
        // start, paragraph and text together.
        out.push_back((line.startsParagraph ? "\\" : "") + std::to_string(line.tick) + " " +
                      line.text);
    }
    return out;
}

struct LinesCase {
    const char* name;
    std::string syllables;  // as Sung() reads them
    // Ticks of rests in the tune. As Sung() sets syllables ten ticks apart, 60 points at the
    // seventh.
    std::vector<std::uint64_t> rests;
    std::vector<std::string> lines;
};

class BreakIntoLinesTest : public ::testing::TestWithParam<LinesCase> {};

TEST_P(BreakIntoLinesTest, MakesTheLines) {
    const std::vector<WordsLine> lines =
        BreakIntoLines(Sung(GetParam().syllables), GetParam().rests);
    EXPECT_EQ(Shown(lines), GetParam().lines);
    for (const WordsLine& line : lines) {
        // The limit counts characters of Windows-1252, one byte each; the size of the UTF-8 text
        // would count an accented letter twice. It holds for each case on top of the expected
        // lines.
        EXPECT_LE(ToWindows1252(line.text).size(), 63u) << line.text;
    }
}

// Lines hold 63 characters. Twenty-one "la" take 21 * 3 - 1 = 62 and one more makes 65, so the
// next line starts at tick 210. Twelve "word" take 59, a thirteenth 64. Sixteen three-letter words
// take exactly 63 and still fit. An overfull line goes back to its last phrase end, if it has one,
// which leaves "Oh," by itself. Rests break only unmarked songs: 56 counts as the syllable at 60,
// and 70 falls inside "Happy" and breaks nothing.
INSTANTIATE_TEST_SUITE_P(
    Songs, BreakIntoLinesTest,
    ::testing::Values(
        LinesCase{"AtTheFilesMarks",
                  "\\A|ma|zing| grace!| How| sweet| the| sound|/That| saved| a| wretch",
                  {30, 40},
                  {"0 Amazing grace! How sweet the sound", "80 That saved a wretch"}},
        LinesCase{"ParagraphsAfterTheFirstLine",
                  "\\One| two|/Three|\\Four",
                  {},
                  {"0 One two", "20 Three", "\\30 Four"}},
        LinesCase{"UnmarkedAtPunctuation",
                  " Twin|kle,| twin|kle,| lit|tle| star,| how| I| won|der| what| you| are!| Up",
                  {},
                  {"0 Twinkle, twinkle, little star,", "70 how I wonder what you are!", "140 Up"}},
        LinesCase{"PunctuationBeforeClosingQuotes",
                  " \u201CSing| a| song| of| joy,\u201D| she| said",
                  {},
                  {"0 \u201CSing a song of joy,\u201D", "50 she said"}},
        LinesCase{"AShortPhraseJoinsTheNext",
                  " Oh,| say| can| you| see,| by| the| dawn's",
                  {},
                  {"0 Oh, say can you see,", "50 by the dawn's"}},
        LinesCase{"UnmarkedAtRests",
                  " Hap|py| birth|day| to| you| Hap|py| birth|day| dear| friend",
                  {60},
                  {"0 Happy birthday to you", "60 Happy birthday dear friend"}},
        LinesCase{"ARestCountsAtTheNearestSyllable",
                  " Hap|py| birth|day| to| you| Hap|py| birth|day| dear| friend",
                  {56},
                  {"0 Happy birthday to you", "60 Happy birthday dear friend"}},
        LinesCase{"NoBreakInsideAWord",
                  " Hap|py| birth|day| to| you| Hap|py| birth|day| dear| friend",
                  {70},
                  {"0 Happy birthday to you Happy birthday dear friend"}},
        LinesCase{"UnmarkedAt63Characters",
                  Repeated(" la|", 39) + " la",
                  {},
                  {"0 " + Repeated("la ", 20) + "la", "210 " + Repeated("la ", 18) + "la"}},
        LinesCase{
            "AnOverfullLineBreaksAtItsPhraseEnd",
            " Oh,|" + Repeated(" la|", 30) + " la",
            {},
            {"0 Oh,", "10 " + Repeated("la ", 20) + "la", "220 " + Repeated("la ", 9) + "la"}},
        LinesCase{"ALongMarkedLineBreaksAtAWord",
                  "/word|" + Repeated(" word|", 13) + "/next",
                  {},
                  {"0 " + Repeated("word ", 11) + "word", "120 word word", "140 next"}},
        LinesCase{"ALongSyllableBreaksAtAWordWithItsTick",
                  " " + Repeated("word ", 14) + "|/next",
                  {},
                  {"0 " + Repeated("word ", 11) + "word", "0 word word", "10 next"}},
        LinesCase{"AWordTooLongIsCut",
                  " " + Repeated("abcdefghij", 7) + "| next",
                  {},
                  {"0 " + Repeated("abcdefghij", 6) + "abc", "0 defghij", "10 next"}},
        LinesCase{"CountedInWindows1252Characters",
                  Repeated(" \u00E9t\u00E9|", 15) + " \u00E9t\u00E9| \u22EF",
                  {},
                  {"0 " + Repeated("\u00E9t\u00E9 ", 15) + "\u00E9t\u00E9", "160 \u22EF"}},
        LinesCase{"NoWordsNoLines", "", {10}, {}}),
    [](const auto& info) { return Name(info.param.name); });

// The expected side is raw Windows-1252 bytes, so one escape there stands for one character, while
// the input is UTF-8.
struct NearestCase {
    const char* name;
    std::string utf8;
    std::string windows1252;
};

class ToWindows1252Test : public ::testing::TestWithParam<NearestCase> {};

TEST_P(ToWindows1252Test, GivesTheNearestText) {
    EXPECT_EQ(ToWindows1252(GetParam().utf8), GetParam().windows1252);
}

// A character that Windows-1252 has stays; others become a near form, or "?" if there is none, one
// for each character however many bytes it takes. A combining mark first joins its letter: e with
// U+0301 is a letter the set has, o with U+0304 isn't, so a plain o is left. Tabs become spaces,
// other controls vanish. Some literals are split in two, because a hex escape would take a
// following a, b or d as another digit.
INSTANTIATE_TEST_SUITE_P(
    Characters, ToWindows1252Test,
    ::testing::Values(
        NearestCase{"Ascii", "Hello, world!", "Hello, world!"},
        NearestCase{"Latin1Letters", "Caf\u00E9 na\u00EFve \u00DF", "Caf\xE9 na\xEFve \xDF"},
        NearestCase{"CurlyQuotesStay", "\u201CIt\u2019s\u201D \u2018a\u2019",
                    "\x93It\x92s\x94 \x91"
                    "a\x92"},
        NearestCase{"Windows1252SignsStay", "\u20AC \u2026 \u2013 \u2014 \u2122 \u0152 \u017D",
                    "\x80 \x85 \x96 \x97 \x99 \x8C \x8E"},
        NearestCase{"LettersOutsideBecomeTheirBase",
                    "\u015Dir Dvo\u0159\u00E1k \u0141\u00F3d\u017A \u0219\u021B Vi\u1EC7t",
                    "sir Dvor\xE1k L\xF3"
                    "dz st Viet"},
        NearestCase{"Ligatures", "\u0133s \uFB01n \u1E9E", "ijs fin SS"},
        NearestCase{"Dashes", "a\u2010b\u2011c\u2212d\u2015e", "a-b-c-d-e"},
        NearestCase{"Ellipses", "so\u22EF \u2025", "so... .."},
        NearestCase{"OtherQuotes", "\u201Bx\u201F \u2032 \u2033 \u02BC", "'x\" ' \" '"},
        NearestCase{"CombiningMarksJoinTheirLetter", "e\u0301 S\u030C o\u0304 n\u0303",
                    "\xE9 \x8A o \xF1"},
        NearestCase{"FullWidthForms", "\uFF21\uFF01\uFF5E", "A!~"},
        NearestCase{"SpacesAndInvisibles", "a\u2003b\u200Bc\uFEFFd\u3000e", "a bcd e"},
        NearestCase{"ControlsLeftOutTabIsASpace", "a\tb\rc\nd\x7F\u0085", "a bcd"},
        NearestCase{"AnythingElseIsAQuestionMark", "\u03A9 \u65E5\u672C \U0001F3B5", "? ?? ?"},
        NearestCase{"ABadByteIsAQuestionMark",
                    "a\xFF"
                    "b",
                    "a?b"}),
    [](const auto& info) { return Name(info.param.name); });

}  // namespace
}  // namespace rollavox
