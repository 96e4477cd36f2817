#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "profile/TextEncoding.h"

namespace rollavox {

// One INI file held as its text plus an index of its sections and entries. A line ends at
// CR LF, LF or a lone CR. Names match without regard to ASCII case; the first matching section
// and key win; spaces, tabs and vertical tabs around names and values are not part of them.
class ProfileDocument {
  public:
    ProfileDocument() = default;
    // The text as it stands, to be saved again in the given encoding.
    explicit ProfileDocument(std::string text, FileEncoding encoding = FileEncoding::Windows1252);
    // A file's bytes, a UTF-8 or UTF-16 file recognised by its byte-order mark.
    static ProfileDocument FromFileBytes(std::string bytes);

    // The trimmed raw value of the first matching entry, or nothing when absent.
    std::optional<std::string_view> Find(std::string_view section, std::string_view key) const;

    // Replaces the value of an existing entry, or adds the entry at the end of its section,
    // or adds the section at the end of the file. The value goes in exactly as given; a line
    // that had no line end gets the file's own; every other line stays byte for byte.
    void SetValue(std::string_view section, std::string_view key, std::string_view value);

    // UTF-8 for a file that was marked, the file's own bytes otherwise.
    const std::string& Text() const { return text_; }
    FileEncoding encoding() const { return encoding_; }
    // The file that holds the text, in the encoding and with the mark it came with.
    std::string FileBytes() const { return EncodeFileText(encoding_, text_); }
    // What the text and its index take in memory.
    std::size_t MemoryBytes() const;

  private:
    struct Entry {
        std::uint32_t keyOffset;
        std::uint32_t keyLength;
        std::uint32_t valueOffset;
        std::uint32_t valueLength;
    };
    struct Section {
        std::uint32_t nameOffset;
        std::uint32_t nameLength;
        std::uint32_t firstEntry;
        std::uint32_t entryCount;
        // Where a new entry of this section goes: just after its last entry line, or its header.
        std::uint32_t insertOffset;
    };

    void Index();
    void IndexFirstNames();
    // The index after the entry's line [from, oldEnd) became the given key=value line.
    void MoveIndexAfterRewrite(std::uint32_t entryIndex, std::size_t from, std::size_t oldEnd,
                               std::string_view line);
    const Section* FindSection(std::string_view name) const;
    const Entry* FindEntry(const Section& section, std::string_view key) const;
    std::string_view LineEnding() const;
    // What must go before text inserted at `at` so that it starts a line of its own.
    std::string_view BreakBefore(std::size_t at, std::string_view eol) const;
    std::string_view At(std::uint32_t offset, std::uint32_t length) const {
        return std::string_view(text_).substr(offset, length);
    }
    std::string_view NameOf(const Section& section) const {
        return At(section.nameOffset, section.nameLength);
    }
    std::string_view KeyOf(const Entry& entry) const {
        return At(entry.keyOffset, entry.keyLength);
    }

    std::string text_;
    FileEncoding encoding_ = FileEncoding::Windows1252;
    std::vector<Entry> entries_;
    std::vector<Section> sections_;
    // Hash tables, by name without regard to case, of the first section of each name and the
    // first entry of each key within its section: a read costs the same however many sections
    // and entries the file holds. Each slot is 1 + an index into sections_ or entries_, 0 free.
    std::vector<std::uint32_t> sectionSlots_;
    std::vector<std::uint32_t> entrySlots_;
};

// ASCII lower case, as profile names are compared.
std::string LowerAscii(std::string_view text);

}  // namespace rollavox
