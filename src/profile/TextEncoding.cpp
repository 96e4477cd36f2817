/*
 * Converts between a profile file's bytes and the text held in memory. Decoding chooses the
 * encoding from the leading mark alone and turns UTF-16 into UTF-8; encoding puts the mark back
 * and reverses that, so well-formed text survives a load and save. Unmarked bytes pass through
 * both unchanged, and Windows1252ToUtf8 is a separate step for callers that want them as UTF-8.
 * The conversions work one code point at a time, and malformed UTF-8 or UTF-16 becomes U+FFFD
 * instead of an error.
 */
#include "profile/TextEncoding.h"

#include <array>
#include <cstdint>

namespace rollavox {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleEndianMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigEndianMark = "\xFE\xFF";
constexpr char32_t kReplacement = 0xFFFD;

// 0x80..0x9F, where Windows-1252 differs from Latin-1; 0 marks the five unassigned bytes,
// which are kept as the control characters of the same number.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

bool IsSurrogate(char32_t c) {
    return c >= 0xD800 && c <= 0xDFFF;
}

// Expects a code point up to 0x10FFFF that is no surrogate; it does not check, so callers must.
// U+20AC takes the three-byte branch and becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
    const auto unitAt = [&](std::size_t i) {
        // Goes through uint8_t because char may be signed, and a byte from 0x80 up would then
        // spread its sign over the high bits.
        const auto first = static_cast<std::uint8_t>(bytes[i]);
        const auto second = static_cast<std::uint8_t>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    std::string out;
    out.reserve(bytes.size() / 2);
    // Rounding down keeps unitAt from reading past the end when the byte count is odd.
    const std::size_t units = bytes.size() / 2;
    for (std::size_t u = 0; u < units; ++u) {
        char32_t c = unitAt(2 * u);
        // The second unit is consumed only if it completes the pair; otherwise it is decoded on
        // its own next round. D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        if (c >= 0xD800 && c <= 0xDBFF && u + 1 < units) {
            const char32_t low = unitAt(2 * (u + 1));
            if (low >= 0xDC00 && low <= 0xDFFF) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++u;
            }
        }
        // A joined pair is at least 0x10000, so a surrogate left here had no partner.
        AppendUtf8(out, IsSurrogate(c) ? kReplacement : c);
    }
    return out;
}

std::string Utf8ToUtf16(std::string_view text, bool bigEndian) {
    std::string out;
    out.reserve(text.size() * 2);
    const auto appendUnit = [&](char32_t unit) {
        const auto high = static_cast<char>(unit >> 8);
        const auto low = static_cast<char>(unit & 0xFF);
        out.push_back(bigEndian ? high : low);
        out.push_back(bigEndian ? low : high);
    };
    for (std::size_t at = 0; at < text.size();) {
        const char32_t c = NextUtf8CodePoint(text, at);
        if (c >= 0x10000) {
            // Reverses the joining in Utf16ToUtf8: U+1F600 less 0x10000 is 0xF600, whose upper
            // bits give D83D and lower ten bits DE00.
            appendUnit(0xD800 + ((c - 0x10000) >> 10));
            appendUnit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            // Fits one unit and is never a surrogate, as NextUtf8CodePoint turns those into
            // U+FFFD.
            appendUnit(c);
        }
    }
    return out;
}

}  // namespace

char32_t NextUtf8CodePoint(std::string_view text, std::size_t& at) {
    // The caller must ensure at < text.size(). Moving on before any check means every failure
    // below has passed just this byte, so loops over the text always advance.
    const auto lead = static_cast<std::uint8_t>(text[at++]);
    if (lead < 0x80) {
        return lead;
    }
    int more = 0;
    char32_t c = 0;
    // The smallest code point that needs a sequence of this length; anything below it was spelt
    // too long.
    char32_t lowest = 0;
    if ((lead & 0xE0) == 0xC0) {
        more = 1;
        c = lead & 0x1F;
        lowest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        more = 2;
        c = lead & 0x0F;
        lowest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        more = 3;
        c = lead & 0x07;
        lowest = 0x10000;
    } else {
        // A continuation byte without a lead, or a byte from F8 up.
        return kReplacement;
    }
    // A separate cursor, so that a broken sequence leaves at behind the lead and the bytes after
    // it are tried as starts of their own.
    std::size_t next = at;
    for (int i = 0; i < more; ++i, ++next) {
        if (next >= text.size() || (static_cast<std::uint8_t>(text[next]) & 0xC0) != 0x80) {
            return kReplacement;
        }
        c = (c << 6) | (static_cast<std::uint8_t>(text[next]) & 0x3F);
    }
    // C0 80 decodes to 0, below 0x80, and is refused as overlong; F4 90 80 80 gives 0x110000, past
    // the last code point.
    if (c < lowest || c > 0x10FFFF || IsSurrogate(c)) {
        return kReplacement;
    }
    at = next;
    return c;
}

bool IsUtf8(std::string_view bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        const std::size_t from = at;
        // U+FFFD spelt out takes three bytes; a bad byte is passed alone.
        if (NextUtf8CodePoint(bytes, at) == kReplacement && at - from == 1) {
            return false;
        }
    }
    return true;
}

std::optional<char> Windows1252Byte(char32_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    // The slot number gives the byte: U+0152 sits in slot 12, so it becomes 0x8C.
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] != 0 && kHighControls[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return std::nullopt;
}

FileText DecodeFileText(std::string bytes) {
    const std::string_view view(bytes);
    if (view.starts_with(kUtf8Mark)) {
        return {FileEncoding::Utf8WithMark, bytes.substr(kUtf8Mark.size())};
    }
    if (view.starts_with(kUtf16LittleEndianMark)) {
        return {FileEncoding::Utf16LittleEndian, Utf16ToUtf8(view.substr(2), false)};
    }
    if (view.starts_with(kUtf16BigEndianMark)) {
        return {FileEncoding::Utf16BigEndian, Utf16ToUtf8(view.substr(2), true)};
    }
    // Anything unmarked lands here, even valid UTF-8. The view is not used after the move.
    return {FileEncoding::Windows1252, std::move(bytes)};
}

std::string EncodeFileText(FileEncoding encoding, std::string_view text) {
    switch (encoding) {
        case FileEncoding::Utf8WithMark:
            return std::string(kUtf8Mark).append(text);
        case FileEncoding::Utf16LittleEndian:
            return std::string(kUtf16LittleEndianMark) + Utf8ToUtf16(text, false);
        case FileEncoding::Utf16BigEndian:
            return std::string(kUtf16BigEndianMark) + Utf8ToUtf16(text, true);
        // This encoding has no mark, and its text already is the file's bytes.
        case FileEncoding::Windows1252:
            break;
    }
    return std::string(text);
}

std::string Windows1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char raw : text) {
        const auto byte = static_cast<std::uint8_t>(raw);
        // Outside the table the byte equals its code point, so E9 is U+00E9; 0x93 reads slot 19
        // and becomes U+201C.
        char32_t c = byte;
        if (byte >= 0x80 && byte <= 0x9F && kHighControls[byte - 0x80] != 0) {
            c = kHighControls[byte - 0x80];
        }
        AppendUtf8(out, c);
    }
    return out;
}

}  // namespace rollavox
