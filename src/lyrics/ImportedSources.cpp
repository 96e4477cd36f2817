/*
 * Keeps a text record that ties each roll to the path, size and time of the file it was made from.
 * LookAtSource takes the snapshot that is stored and later compared. Find and Remember read the
 * record from disk at each call, so no entries are cached between calls. Remember writes the whole
 * record anew, which drops lines that ParseLine does not accept.
 */
#include "lyrics/ImportedSources.h"

#include <unistd.h>

#include <charconv>
#include <fstream>
#include <sstream>
#include <vector>

namespace rollavox {
namespace {

// It holds no tab, so ParseLine sees one field and skips it; rewriting the record therefore never
// piles up headings.
constexpr std::string_view kHeading =
    "# Rollavox: the file each roll here was made from (size, modified, roll, file)";

// Paths may hold any byte but "/" and NUL, so tabs and line ends are written escaped.
std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            // The escape sign is itself escaped, or a path holding a backslash followed by t would
            // come back with a tab.
            case '\\':
                escaped += "\\\\";
                break;
            case '\t':
                escaped += "\\t";
                break;
            case '\n':
                escaped += "\\n";
                break;
            case '\r':
                escaped += "\\r";
                break;
            default:
                escaped += c;
        }
    }
    return escaped;
}

// One pass from left to right, so an escaped backslash followed by t stays a backslash and a t. A
// backslash at the very end is kept, and an unknown escape yields its second character.
std::string Unescaped(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            plain += text[i];
            continue;
        }
        const char code = text[++i];
        plain += code == 't' ? '\t' : code == 'n' ? '\n' : code == 'r' ? '\r' : code;
    }
    return plain;
}

// The whole field must be the number: an empty field, "12x" or a value too large for the type
// fails.
template <typename Number>
bool ParseNumber(std::string_view text, Number& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

// A line of the record; nothing for a heading or a line that is not one of ours.
std::optional<ImportedSources::Entry> ParseLine(std::string_view line) {
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t tab = line.find('\t', start);
        // At the last field tab is npos, and substr cuts the oversized count down to the end of
        // the line.
        fields.push_back(line.substr(start, tab - start));
        if (tab == std::string_view::npos) {
            break;
        }
        start = tab + 1;
    }
    ImportedSources::Entry entry;
    // Fields are checked while still escaped; as Escaped turns each tab into two other characters,
    // a line written here has exactly three tabs.
    if (fields.size() != 4 || !ParseNumber(fields[0], entry.source.size) ||
        !ParseNumber(fields[1], entry.source.modifiedNs) || fields[2].empty() ||
        fields[3].empty()) {
        return std::nullopt;
    }
    entry.rollName = Unescaped(fields[2]);
    entry.source.path = Unescaped(fields[3]);
    // A roll is a file in the song folder itself, never a way out of it.
    if (entry.rollName.find('/') != std::string::npos || entry.rollName == "..") {
        return std::nullopt;
    }
    return entry;
}

void WriteEntry(std::ostream& out, const ImportedSources::Entry& entry) {
    out << entry.source.size << '\t' << entry.source.modifiedNs << '\t' << Escaped(entry.rollName)
        << '\t' << Escaped(entry.source.path) << '\n';
}

std::vector<ImportedSources::Entry> ReadEntries(const std::filesystem::path& file) {
    std::vector<ImportedSources::Entry> entries;
    // A record that does not exist yet or cannot be opened reads as no entries.
    std::ifstream in(file, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (auto entry = ParseLine(line)) {
            entries.push_back(std::move(*entry));
        }
    }
    return entries;
}

}  // namespace

std::optional<SourceFile> LookAtSource(const std::filesystem::path& file) {
    std::error_code error;
    // Resolving links gives one path for a file however it was reached, which matters because Find
    // compares paths as plain strings. It also fails for a missing file.
    const std::filesystem::path path = std::filesystem::canonical(file, error);
    if (error) {
        return std::nullopt;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return std::nullopt;
    }
    const auto modified = std::filesystem::last_write_time(path, error);
    if (error) {
        return std::nullopt;
    }
    // Counted from the Unix epoch, so the record reads the same whatever library wrote it.
    const auto sinceEpoch = std::chrono::file_clock::to_sys(modified).time_since_epoch();
    return SourceFile{
        .path = path.string(),
        .size = size,
        .modifiedNs = std::chrono::duration_cast<std::chrono::nanoseconds>(sinceEpoch).count()};
}

// Matches the path alone; whether the file has changed since is for the caller to tell by
// comparing the sources.
std::optional<ImportedSources::Entry> ImportedSources::Find(const std::string& sourcePath) const {
    for (auto& entry : ReadEntries(file_)) {
        if (entry.source.path == sourcePath) {
            return std::move(entry);
        }
    }
    return std::nullopt;
}

bool ImportedSources::Remember(const Entry& entry) const {
    std::ostringstream text;
    text << kHeading << '\n';
    for (const Entry& kept : ReadEntries(file_)) {
        // An old entry must differ in both path and roll to stay. With A noted for x and B for y,
        // remembering A for y leaves just that one entry.
        if (kept.source.path != entry.source.path && kept.rollName != entry.rollName) {
            WriteEntry(text, kept);
        }
    }
    WriteEntry(text, entry);

    // Written aside and renamed over the old record, so a crash never leaves half of it.
    std::filesystem::path temporary = file_;
    // The temporary lies beside the record, so the rename stays within one folder, and the process
    // id keeps two running programs from writing to the same one.
    temporary += ".new-" + std::to_string(::getpid());
    {
        // The block closes the file before the rename; the flush comes before the check so that a
        // failed write of buffered text is noticed.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out << text.str();
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            return false;
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, file_, error);
    // The old record is still in place here, so only the temporary is cleared away.
    if (error) {
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace rollavox
