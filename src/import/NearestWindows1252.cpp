#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

#include "import/SongWords.h"
#include "profile/TextEncoding.h"

namespace rollavox {
namespace {

// The base letter of each Latin letter with a diacritic, from U+0100 on; "?" where the character
// has no single base letter. Letters Windows-1252 has are found before these are looked at.
constexpr char32_t kLatinExtendedFirst = 0x0100;
constexpr std::string_view kLatinExtended =
    "AaAaAaCcCcCcCcDd"   // U+0100
    "DdEeEeEeEeEeGgGg"   // U+0110
    "GgGgHhHhIiIiIiIi"   // U+0120
    "I???JjKk?LlLlLlL"   // U+0130
    "lLlNnNnNn???OoOo"   // U+0140
    "Oo??RrRrRrSsSsSs"   // U+0150
    "SsTtTtTtUuUuUuUu"   // U+0160
    "UuUuWwYyYZzZzZzs"   // U+0170
    "bBBb???Cc?DDd???"   // U+0180
    "?FfG???IKkl??NnO"   // U+0190
    "Oo??Pp?????tTtTU"   // U+01A0
    "u?VYyZz?????????"   // U+01B0
    "?????????????AaI"   // U+01C0
    "iOoUuUuUuUuUu?Aa"   // U+01D0
    "Aa??GgGgKkOoOo??"   // U+01E0
    "j???Gg??NnAa??Oo"   // U+01F0
    "AaAaEeEeIiIiOoOo"   // U+0200
    "RrRrUuUuSsTt??Hh"   // U+0210
    "Nd??ZzAaEeOoOoOo"   // U+0220
    "OoYylnt???ACcLTs"   // U+0230
    "z??B??EeJj?qRrYy";  // U+0240

constexpr char32_t kLatinAdditionalFirst = 0x1E00;
constexpr std::string_view kLatinAdditional =
    "AaBbBbBbCcDdDdDd"   // U+1E00
    "DdDdEeEeEeEeEeFf"   // U+1E10
    "GgHhHhHhHhHhIiIi"   // U+1E20
    "KkKkKkLlLlLlLlMm"   // U+1E30
    "MmMmNnNnNnNnOoOo"   // U+1E40
    "OoOoPpPpRrRrRrRr"   // U+1E50
    "SsSsSsSsSsTtTtTt"   // U+1E60
    "TtUuUuUuUuUuVvVv"   // U+1E70
    "WwWwWwWwWwXxXxYy"   // U+1E80
    "ZzZzZzhtwyas????"   // U+1E90
    "AaAaAaAaAaAaAaAa"   // U+1EA0
    "AaAaAaAaEeEeEeEe"   // U+1EB0
    "EeEeEeEeIiIiOoOo"   // U+1EC0
    "OoOoOoOoOoOoOoOo"   // U+1ED0
    "OoOoUuUuUuUuUuUu"   // U+1EE0
    "UuYyYyYyYy????Yy";  // U+1EF0

struct Spelling {
    char32_t c;
    std::string_view ascii;
};

// Characters whose nearest form is not one base letter: ligatures, spaces, dashes, quotes and
// dots of other blocks.
constexpr std::array kSpellings = {
    Spelling{0x0132, "IJ"},  Spelling{0x0133, "ij"},  Spelling{0x0149, "'n"},
    Spelling{0x01C4, "DZ"},  Spelling{0x01C5, "Dz"},  Spelling{0x01C6, "dz"},
    Spelling{0x01C7, "LJ"},  Spelling{0x01C8, "Lj"},  Spelling{0x01C9, "lj"},
    Spelling{0x01CA, "NJ"},  Spelling{0x01CB, "Nj"},  Spelling{0x01CC, "nj"},
    Spelling{0x01F1, "DZ"},  Spelling{0x01F2, "Dz"},  Spelling{0x01F3, "dz"},
    Spelling{0x1E9E, "SS"},  Spelling{0x02B9, "'"},   Spelling{0x02BA, "\""},
    Spelling{0x02BB, "'"},   Spelling{0x02BC, "'"},   Spelling{0x02C8, "'"},
    Spelling{0x2010, "-"},   Spelling{0x2011, "-"},   Spelling{0x2012, "-"},
    Spelling{0x2015, "-"},   Spelling{0x2043, "-"},   Spelling{0x2212, "-"},
    Spelling{0x2E3A, "-"},   Spelling{0x2E3B, "-"},   Spelling{0xFE58, "-"},
    Spelling{0x201B, "'"},   Spelling{0x201F, "\""},  Spelling{0x2032, "'"},
    Spelling{0x2033, "\""},  Spelling{0x2035, "'"},   Spelling{0x2036, "\""},
    Spelling{0x275B, "'"},   Spelling{0x275C, "'"},   Spelling{0x275D, "\""},
    Spelling{0x275E, "\""},  Spelling{0x2E42, "\""},  Spelling{0x300C, "\""},
    Spelling{0x300D, "\""},  Spelling{0x301D, "\""},  Spelling{0x301E, "\""},
    Spelling{0x301F, "\""},  Spelling{0x2024, "."},   Spelling{0x2025, ".."},
    Spelling{0x22EF, "..."}, Spelling{0xFE19, "..."}, Spelling{0x2044, "/"},
    Spelling{0x2028, " "},   Spelling{0x2029, " "},   Spelling{0x202F, " "},
    Spelling{0x205F, " "},   Spelling{0x3000, " "},   Spelling{0xFB00, "ff"},
    Spelling{0xFB01, "fi"},  Spelling{0xFB02, "fl"},  Spelling{0xFB03, "ffi"},
    Spelling{0xFB04, "ffl"}, Spelling{0xFB05, "st"},  Spelling{0xFB06, "st"},
};

struct Composition {
    char32_t mark;              // a combining diacritic
    std::string_view bases;     // the letters it goes over
    std::u32string_view whole;  // the letter with it, one for each base
};

// A letter and a combining mark that Windows-1252 holds as one letter ("e" + U+0301 is "é").
constexpr std::array kCompositions = {
    Composition{0x0300, "AEIOUaeiou",
                U"\u00C0\u00C8\u00CC\u00D2\u00D9\u00E0\u00E8\u00EC\u00F2\u00F9"},
    Composition{0x0301, "AEIOUYaeiouy",
                U"\u00C1\u00C9\u00CD\u00D3\u00DA\u00DD\u00E1\u00E9\u00ED\u00F3\u00FA\u00FD"},
    Composition{0x0302, "AEIOUaeiou",
                U"\u00C2\u00CA\u00CE\u00D4\u00DB\u00E2\u00EA\u00EE\u00F4\u00FB"},
    Composition{0x0303, "ANOano", U"\u00C3\u00D1\u00D5\u00E3\u00F1\u00F5"},
    Composition{0x0308, "AEIOUYaeiouy",
                U"\u00C4\u00CB\u00CF\u00D6\u00DC\u0178\u00E4\u00EB\u00EF\u00F6\u00FC\u00FF"},
    Composition{0x030A, "Aa", U"\u00C5\u00E5"},
    Composition{0x030C, "SZsz", U"\u0160\u017D\u0161\u017E"},
    Composition{0x0327, "Cc", U"\u00C7\u00E7"},
};

bool IsCombiningMark(char32_t c) {
    return (c >= 0x0300 && c <= 0x036F) || (c >= 0x1AB0 && c <= 0x1AFF) ||
           (c >= 0x1DC0 && c <= 0x1DFF) || (c >= 0x20D0 && c <= 0x20FF) ||
           (c >= 0xFE20 && c <= 0xFE2F);
}

bool IsInvisible(char32_t c) {
    return (c >= 0x200B && c <= 0x200F) || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF;
}

// Puts the mark on the letter that ends out, when the code page has the two as one letter.
bool ComposeLast(std::string& out, char32_t mark) {
    if (out.empty()) {
        return false;
    }
    for (const Composition& composition : kCompositions) {
        const std::size_t at =
            composition.mark == mark ? composition.bases.find(out.back()) : std::string_view::npos;
        if (at != std::string_view::npos) {
            out.back() = *Windows1252Byte(composition.whole[at]);
            return true;
        }
    }
    return false;
}

void AppendNearest(std::string& out, char32_t c) {
    if (c == '\t') {
        out.push_back(' ');
        return;
    }
    // Control characters would break the roll's lines.
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || IsInvisible(c)) {
        return;
    }
    if (const auto byte = Windows1252Byte(c)) {
        out.push_back(*byte);
        return;
    }
    if (IsCombiningMark(c)) {
        ComposeLast(out, c);
        return;
    }
    const auto spelling = std::find_if(kSpellings.begin(), kSpellings.end(),
                                       [c](const Spelling& entry) { return entry.c == c; });
    if (spelling != kSpellings.end()) {
        out.append(spelling->ascii);
    } else if (c >= 0x2000 && c <= 0x200A) {
        out.push_back(' ');
    } else if (c >= 0xFF01 && c <= 0xFF5E) {
        out.push_back(static_cast<char>(c - 0xFEE0));  // full-width forms of ASCII
    } else if (c >= kLatinExtendedFirst && c < kLatinExtendedFirst + kLatinExtended.size()) {
        out.push_back(kLatinExtended[c - kLatinExtendedFirst]);
    } else if (c >= kLatinAdditionalFirst && c < kLatinAdditionalFirst + kLatinAdditional.size()) {
        out.push_back(kLatinAdditional[c - kLatinAdditionalFirst]);
    } else {
        out.push_back('?');
    }
}

}  // namespace

std::string ToWindows1252(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t at = 0; at < utf8.size();) {
        AppendNearest(out, NextUtf8CodePoint(utf8, at));
    }
    return out;
}

}  // namespace rollavox
