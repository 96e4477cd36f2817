// A MIDI file of arbitrary bytes, read and made into a roll as OPEN does. Whatever roll comes out
// is one the player reads as written: CR LF lines within the 4 MiB a roll may have, a step length
// and length within their 16 bits, a title and words within their lengths, at most eight notes a
// step whose codes give a note of 1..99 and a length of at most 328 steps, and melody notes and
// line numbers that exist; the summary says what the roll holds.
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "import/SongImport.h"
#include "midifile/MidiFile.h"

namespace {

using namespace rollavox;

constexpr std::size_t kMaxRollBytes = std::size_t{4} * 1024 * 1024;

void Require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

int Number(std::string_view text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    Require(error == std::errc() && end == text.data() + text.size());
    return value;
}

// The length of a value as the roll's reader gives it back: one pair of quotes taken off.
std::size_t ReadLength(std::string_view value) {
    const bool quoted = value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
                        value.back() == value.front();
    return quoted ? value.size() - 2 : value.size();
}

using Sections = std::map<std::string, std::vector<std::pair<std::string, std::string>>>;

Sections Parse(std::string_view text) {
    Sections sections;
    std::vector<std::pair<std::string, std::string>>* entries = nullptr;
    while (!text.empty()) {
        const auto end = text.find("\r\n");
        Require(end != std::string_view::npos);
        const std::string_view line = text.substr(0, end);
        text.remove_prefix(end + 2);
        for (const char c : line) {
            Require(c != '\r' && c != '\n' && c != '\0');
        }
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[') {
            Require(line.back() == ']');
            const std::string name(line.substr(1, line.size() - 2));
            Require(sections.count(name) == 0);
            entries = &sections[name];
            continue;
        }
        Require(entries != nullptr);
        const auto equals = line.find('=');
        Require(equals != std::string_view::npos);
        entries->emplace_back(line.substr(0, equals), line.substr(equals + 1));
    }
    return sections;
}

void CheckRoll(const ImportedRoll& roll) {
    Require(roll.text.size() <= kMaxRollBytes);
    const Sections sections = Parse(roll.text);
    std::map<std::string, std::string> header;
    for (const auto& [key, value] : sections.at("0")) {
        header[key] = value;
    }
    const int tempo = Number(header.at("Tempo"));
    const int length = Number(header.at("Length"));
    const int lines = Number(header.at("Lines"));
    Require(tempo >= 1 && tempo <= 65535 && length >= 1 && length <= 32767 && lines >= -1);
    Require(ReadLength(header.at("Title")) <= 35);
    Require(roll.summary.steps == length && roll.summary.stepMs == tempo);
    for (const auto& [key, value] : sections.at("Words")) {
        Require(Number(key) >= 0 && Number(key) <= lines && ReadLength(value) <= 63);
    }
    for (const auto& [key, value] : sections.at("Volume")) {
        Require(Number(key) >= 0 && Number(key) <= length);
        Require(Number(value) >= 1 && Number(value) <= 127);
    }
    for (const auto& [name, entries] : sections) {
        if (name == "0" || name == "Words" || name == "Volume") {
            continue;
        }
        Require(Number(name) >= 1 && Number(name) <= length);
        int numbered = 0;
        for (const auto& [key, value] : entries) {
            const int code = Number(value);
            if (key == "M") {
                Require(code >= 1 && code <= 99);
            } else if (key == "L") {
                Require(code >= 0 && code <= lines);
            } else {
                Require(Number(key) == ++numbered && numbered <= 8);
                Require(code % 100 >= 1 && code / 100 + 1 <= 328);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto read = ParseMidiFile(std::span(data, size));
    const auto* file = std::get_if<MidiFile>(&read);
    if (file == nullptr) {
        return 0;
    }
    const auto converted = ConvertMidiFile(*file, "fuzz");
    if (const auto* roll = std::get_if<ImportedRoll>(&converted)) {
        CheckRoll(*roll);
    } else {
        Require(!std::get<ImportFailure>(converted).message.empty());
    }
    return 0;
}
