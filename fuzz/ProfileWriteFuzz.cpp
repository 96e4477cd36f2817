// The profile writer over an arbitrary starting file and a run of writes. After the writes, the
// file keeps its encoding, every written entry reads back as written (without the blanks
// around it), every other entry the file had reads as before, and a file that could not be
// replaced is left byte for byte.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzFile.h"
#include "profile/AtomicFile.h"
#include "profile/ProfileDocument.h"
#include "profile/ProfileStore.h"

namespace {

using namespace std::string_view_literals;

constexpr std::string_view kBlanks = " \t\v";

// Text that any file can hold: no line breaks, no characters a writer forbids, and UTF-8 (each
// byte above ASCII becomes an e with an acute accent), so that a UTF-16 file can hold it too.
std::string Plain(const std::string& text, std::string_view forbidden) {
    std::string clean;
    for (const char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80) {
            clean += "\xC3\xA9";
        } else if (c != '\r' && c != '\n' && forbidden.find(c) == std::string_view::npos) {
            clean += c;
        }
    }
    return clean;
}

std::string Trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return "";
    }
    return std::string(text.substr(first, text.find_last_not_of(kBlanks) - first + 1));
}

// Names the writers of this program produce: no brackets or equals signs that would change how
// the line reads, nothing at either end that the reader trims, never empty.
std::string Name(const std::string& text, std::string_view forbidden) {
    const std::string name = Trimmed(Plain(text, forbidden));
    return name.empty() ? "n" : name;
}

bool SameName(std::string_view a, std::string_view b) {
    return rollavox::LowerAscii(a) == rollavox::LowerAscii(b);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static rollavox::fuzzing::FuzzFile file("profile.ini");
    FuzzedDataProvider input(data, size);
    const std::size_t writeCount = input.ConsumeIntegralInRange<std::size_t>(1, 6);
    std::vector<rollavox::ProfileWrite> writes;
    for (std::size_t i = 0; i < writeCount; ++i) {
        std::string section = Name(input.ConsumeRandomLengthString(12), "[]\0"sv);
        std::string key = Name(input.ConsumeRandomLengthString(12), "[]=;\0"sv);
        std::string value = Plain(input.ConsumeRandomLengthString(24), "");
        writes.push_back({section, key, value});
    }
    const std::string original = input.ConsumeRemainingBytesAsString();
    const auto& path =
        file.Write(reinterpret_cast<const std::uint8_t*>(original.data()), original.size());

    // Probes: the written names crossed with each other, so untouched neighbours are checked too.
    const auto before = rollavox::ProfileDocument::FromFileBytes(original);
    struct Probe {
        std::string section, key;
        std::optional<std::string> value;
    };
    std::vector<Probe> untouched;
    for (const auto& a : writes) {
        for (const auto& b : writes) {
            bool written = false;
            for (const auto& w : writes) {
                written = written || (SameName(w.section, a.section) && SameName(w.key, b.key));
            }
            if (!written) {
                const auto value = before.Find(a.section, b.key);
                untouched.push_back(
                    {a.section, b.key, value ? std::optional<std::string>(*value) : std::nullopt});
            }
        }
    }

    rollavox::ProfileStore store;
    if (!store.WriteStrings(path, writes)) {
        if (rollavox::ReadWholeFile(path) != original) {
            std::abort();
        }
        return 0;
    }
    const auto text = rollavox::ReadWholeFile(path);
    if (!text) {
        std::abort();
    }
    const auto after = rollavox::ProfileDocument::FromFileBytes(*text);
    if (after.encoding() != before.encoding()) {
        std::abort();
    }
    for (std::size_t i = 0; i < writes.size(); ++i) {
        bool overwritten = false;
        for (std::size_t j = i + 1; j < writes.size(); ++j) {
            overwritten = overwritten || (SameName(writes[j].section, writes[i].section) &&
                                          SameName(writes[j].key, writes[i].key));
        }
        if (!overwritten &&
            after.Find(writes[i].section, writes[i].key) != Trimmed(writes[i].value)) {
            std::abort();
        }
    }
    for (const auto& probe : untouched) {
        const auto value = after.Find(probe.section, probe.key);
        if ((value ? std::optional<std::string>(*value) : std::nullopt) != probe.value) {
            std::abort();
        }
    }
    return 0;
}
