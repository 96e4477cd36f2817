// The profile reader over arbitrary file bytes. The names looked up come from the file itself
// (every bracketed name and every text before an equals sign) and from the fuzzer, so the
// lookups meet the file's real sections and keys. Every lookup answers as a plain line-by-line
// scan of the rules does, and a read never gives more than its capacity allows.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

#include "FuzzFile.h"
#include "profile/ProfileDocument.h"
#include "profile/ProfileStore.h"

namespace {

std::vector<std::string> NamesIn(const std::string& text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    while (start < text.size() && names.size() < 12) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            end = text.size();
        }
        const std::string line = text.substr(start, end - start);
        if (const auto close = line.find(']'); !line.empty() && line[0] == '[' && close != std::string::npos) {
            names.push_back(line.substr(1, close - 1));
        } else if (const auto equals = line.find('='); equals != std::string::npos) {
            names.push_back(line.substr(0, equals));
        }
        start = end + 1;
    }
    return names;
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) {
        s.remove_prefix(1);
    }
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) {
        s.remove_suffix(1);
    }
    return s;
}

// The reading rules at their simplest: the first section of the name, then its first entry of
// the key; names without regard to ASCII case, blanks around names and values not counted.
std::optional<std::string_view> ScanFor(std::string_view text, std::string_view section,
                                        std::string_view key) {
    section = Trim(section);
    key = Trim(key);
    bool seenSection = false;
    bool inSection = false;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end;
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        line = Trim(line);
        start = end + 1;
        if (!line.empty() && line.front() == '[') {
            if (inSection) {
                return std::nullopt;
            }
            const std::string_view name = line.substr(1);
            inSection = !seenSection && rollavox::LowerAscii(Trim(name.substr(0, name.find(']')))) ==
                                            rollavox::LowerAscii(section);
            seenSection = inSection;
        } else if (inSection && !line.empty() && line.front() != ';') {
            const auto equals = line.find('=');
            if (equals != std::string_view::npos &&
                rollavox::LowerAscii(Trim(line.substr(0, equals))) == rollavox::LowerAscii(key)) {
                return Trim(line.substr(equals + 1));
            }
        }
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static rollavox::fuzzing::FuzzFile file("profile.ini");
    FuzzedDataProvider input(data, size);
    const std::size_t capacity = input.ConsumeIntegralInRange<std::size_t>(0, 300);
    std::vector<std::string> names{"0", "Words", input.ConsumeRandomLengthString(40)};
    const std::string text = input.ConsumeRemainingBytesAsString();
    for (auto& name : NamesIn(text)) {
        names.push_back(std::move(name));
    }
    const auto& path = file.Write(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());

    rollavox::ProfileStore store;
    const rollavox::ProfileDocument document(text);
    for (const auto& section : names) {
        for (const auto& key : names) {
            if (document.Find(section, key) != ScanFor(text, section, key)) {
                std::abort();
            }
            const std::string value = store.ReadString(path, section, key, "absent", capacity);
            if (value.size() + 1 > std::max<std::size_t>(capacity, 1)) {
                std::abort();
            }
            store.ReadInt(path, section, key, -1);
        }
    }
    return 0;
}
