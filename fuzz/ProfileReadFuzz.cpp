// The profile reader over arbitrary file bytes. The names looked up come from the file itself
// (every bracketed name and every text before an equals sign) and from the fuzzer, so the
// lookups meet the file's real sections and keys. Every lookup answers as a plain line-by-line
// scan of the rules does, over the file's text as its byte-order mark says to read it, and a
// text read gives that value, or the fallback, cut to its capacity in characters.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzFile.h"
#include "profile/ProfileDocument.h"
#include "profile/ProfileStore.h"
#include "profile/TextEncoding.h"

namespace {

constexpr std::string_view kBlanks = " \t\v";

bool IsLineBreak(char c) {
    return c == '\r' || c == '\n';
}

// The lines of the text: each ends at CR LF, LF or CR.
std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsLineBreak(text[i])) {
            lines.push_back(text.substr(start, i - start));
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
            start = i + 1;
        }
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

std::vector<std::string> NamesIn(std::string_view text) {
    std::vector<std::string> names;
    for (const std::string_view line : LinesOf(text)) {
        if (names.size() >= 12) {
            break;
        }
        if (const auto close = line.find(']');
            !line.empty() && line[0] == '[' && close != std::string_view::npos) {
            names.emplace_back(line.substr(1, close - 1));
        } else if (const auto equals = line.find('='); equals != std::string_view::npos) {
            names.emplace_back(line.substr(0, equals));
        }
    }
    return names;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && kBlanks.find(s.front()) != std::string_view::npos) {
        s.remove_prefix(1);
    }
    while (!s.empty() && kBlanks.find(s.back()) != std::string_view::npos) {
        s.remove_suffix(1);
    }
    return s;
}

void AppendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

struct Text {
    std::string text;
    bool unicode = false;
};

// The text of the file as its mark says: after a UTF-8 mark as it stands; after a UTF-16 mark
// its code units paired into code points, a lone surrogate read as U+FFFD and an odd last byte
// dropped; without a mark the bytes themselves.
Text TextOf(const std::string& bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        return {bytes.substr(3), true};
    }
    const bool little = bytes.starts_with("\xFF\xFE");
    if (!little && !bytes.starts_with("\xFE\xFF")) {
        return {bytes, false};
    }
    std::vector<std::uint32_t> units;
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        const auto a = static_cast<std::uint8_t>(bytes[i]);
        const auto b = static_cast<std::uint8_t>(bytes[i + 1]);
        units.push_back(little ? (b << 8 | a) : (a << 8 | b));
    }
    std::string text;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t unit = units[i];
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] < 0xE000) {
            AppendUtf8(text, 0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else {
            AppendUtf8(text, unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit);
        }
    }
    return {text, true};
}

bool SameName(std::string_view a, std::string_view b) {
    return rollavox::LowerAscii(Trim(a)) == rollavox::LowerAscii(Trim(b));
}

// The reading rules at their simplest: the first section of the name, then its first entry of
// the key; names without regard to ASCII case, blanks around names and values not counted.
std::optional<std::string_view> ScanFor(const std::vector<std::string_view>& lines,
                                        std::string_view section, std::string_view key) {
    bool seenSection = false;
    bool inSection = false;
    for (std::string_view line : lines) {
        line = Trim(line);
        if (!line.empty() && line.front() == '[') {
            if (inSection) {
                return std::nullopt;
            }
            const std::string_view name = line.substr(1);
            inSection = !seenSection && SameName(name.substr(0, name.find(']')), section);
            seenSection = inSection;
        } else if (inSection && !line.empty() && line.front() != ';') {
            const auto equals = line.find('=');
            if (equals != std::string_view::npos && SameName(line.substr(0, equals), key)) {
                return Trim(line.substr(equals + 1));
            }
        }
    }
    return std::nullopt;
}

// At most `limit` characters: bytes of a file without a mark, code points of UTF-8.
std::string_view Cut(std::string_view text, std::size_t limit, bool unicode) {
    if (!unicode) {
        return text.substr(0, limit);
    }
    std::size_t characters = 0;
    std::size_t end = 0;
    for (; end < text.size(); ++end) {
        if ((static_cast<std::uint8_t>(text[end]) & 0xC0) != 0x80 && ++characters > limit) {
            break;
        }
    }
    return text.substr(0, end);
}

std::string ExpectedText(const Text& file, std::optional<std::string_view> value,
                         std::string_view fallback, std::size_t capacity) {
    const std::size_t limit = capacity == 0 ? 0 : capacity - 1;
    if (!value) {
        while (!fallback.empty() && fallback.back() == ' ') {
            fallback.remove_suffix(1);
        }
        return std::string(Cut(fallback, limit, true));
    }
    std::string_view text = *value;
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
        text.back() == text.front()) {
        text = text.substr(1, text.size() - 2);
    }
    text = Cut(text, limit, file.unicode);
    return file.unicode ? std::string(text) : rollavox::Windows1252ToUtf8(text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static rollavox::fuzzing::FuzzFile file("profile.ini");
    FuzzedDataProvider input(data, size);
    const std::size_t capacity = input.ConsumeIntegralInRange<std::size_t>(0, 300);
    const std::string fallback = "absent" + std::string(input.ConsumeIntegralInRange(0, 3), ' ');
    std::vector<std::string> names{"0", "Words", input.ConsumeRandomLengthString(40)};
    const std::string bytes = input.ConsumeRemainingBytesAsString();
    const Text text = TextOf(bytes);
    for (auto& name : NamesIn(text.text)) {
        names.push_back(std::move(name));
    }
    const auto& path =
        file.Write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());

    rollavox::ProfileStore store;
    const auto document = rollavox::ProfileDocument::FromFileBytes(bytes);
    const std::vector<std::string_view> lines = LinesOf(text.text);
    for (const auto& section : names) {
        for (const auto& key : names) {
            const auto expected = ScanFor(lines, section, key);
            if (document.Find(section, key) != expected) {
                std::abort();
            }
            if (store.ReadString(path, section, key, fallback, capacity) !=
                ExpectedText(text, expected, fallback, capacity)) {
                std::abort();
            }
            store.ReadInt(path, section, key, -1);
        }
    }
    return 0;
}
