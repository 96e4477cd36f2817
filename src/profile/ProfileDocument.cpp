/*
 * Keeps a sectioned key=value text whole and finds values in it through an index of offsets. Index
 * scans the lines once into sections_ and entries_, and IndexFirstNames then fills two hash tables
 * that lead to the first section or key of each name. SetValue edits the text itself, so comments
 * and unknown lines survive, and then either shifts the offsets or builds the index anew. Offsets
 * and tables must match text_ at all times, so any change to the text has to end in one of these
 * two ways.
 */
#include "profile/ProfileDocument.h"

#include <algorithm>
#include <random>

namespace rollavox {
namespace {

// Used as a set of single characters to search for, whereas kCrLf is the two-character sequence.
constexpr std::string_view kLineBreaks = "\r\n";
constexpr std::string_view kCrLf = "\r\n";

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v';
}

// The result is a slice of the same buffer even when it is empty; callers subtract data pointers
// to get offsets from it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

// Folds ASCII letters only and ignores the locale; other bytes must match exactly.
char LowerChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerChar(x) == LowerChar(y);
           });
}

// FNV-1a over the lower-case bytes from a start that differs from run to run, so a file cannot
// be made of names that all fall on one slot; the last steps spread the high bits to the low
// ones, which choose the slot.
std::uint64_t HashNoCase(std::string_view name, std::uint64_t salt) {
    static const std::uint64_t kRunSeed = std::random_device{}();
    // Sections use salt 0 and entries their section's index plus 1, so a key common to many
    // sections starts from a different hash in each.
    std::uint64_t hash = (14695981039346656037ull ^ kRunSeed) + salt * 0x9E3779B97F4A7C15ull;
    for (const char c : name) {
        // Has to fold case exactly as EqualNoCase does, or two spellings of a name would be
        // searched for along different slots.
        hash = (hash ^ static_cast<unsigned char>(LowerChar(c))) * 1099511628211ull;
    }
    hash ^= hash >> 31;
    hash *= 0xBF58476D1CE4E5B9ull;
    return hash ^ (hash >> 29);
}

// A power of two at least twice the number of names, so a search soon meets a free slot.
std::size_t SlotCountFor(std::size_t names) {
    std::size_t slots = 8;
    // 4 names fit in 8 slots; 5 names need 10, so the table grows to 16.
    while (slots < names * 2) {
        slots *= 2;
    }
    return slots;
}

// The slot that holds the index for which `same` is true, or else the free slot where that
// index belongs. `same` is asked about each index met on the way.
template <typename Same>
std::size_t Probe(const std::vector<std::uint32_t>& slots, std::uint64_t hash, Same same) {
    // Works as a mask only because the slot count is a power of two. The search ends because
    // SlotCountFor leaves at least half the slots free; an empty table must not be passed in.
    const std::size_t mask = slots.size() - 1;
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        // Slots hold index + 1, which leaves 0 to mean free.
        if (slots[slot] == 0 || same(slots[slot] - 1)) {
            return slot;
        }
    }
}

}  // namespace

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), LowerChar);
    return lower;
}

ProfileDocument::ProfileDocument(std::string text, FileEncoding encoding)
    : text_(std::move(text)), encoding_(encoding) {
    Index();
}

ProfileDocument ProfileDocument::FromFileBytes(std::string bytes) {
    FileText decoded = DecodeFileText(std::move(bytes));
    return ProfileDocument(std::move(decoded.text), decoded.encoding);
}

std::size_t ProfileDocument::MemoryBytes() const {
    // Capacities are counted rather than sizes, so memory reserved but not in use is included.
    return text_.capacity() + entries_.capacity() * sizeof(Entry) +
           sections_.capacity() * sizeof(Section) +
           (sectionSlots_.capacity() + entrySlots_.capacity()) * sizeof(std::uint32_t);
}

void ProfileDocument::Index() {
    entries_.clear();
    sections_.clear();

    const std::string_view all(text_);
    Section* current = nullptr;
    std::size_t lineStart = 0;
    while (lineStart < all.size()) {
        const std::size_t lineEnd = std::min(all.find_first_of(kLineBreaks, lineStart), all.size());
        std::size_t next = lineEnd;
        if (next < all.size()) {
            // CR LF is skipped as one break, a lone CR or LF as one character; in "a\r\nb" the
            // line ends at 1 and the next starts at 3.
            next += all.substr(next, kCrLf.size()) == kCrLf ? kCrLf.size() : 1;
        }
        const std::string_view raw = all.substr(lineStart, lineEnd - lineStart);
        const std::string_view line = Trim(raw);
        const auto offsetOf = [&](std::string_view part) {
            // Valid only for slices of the text; offsets are kept in 32 bits, which bounds the
            // size of text that can be indexed.
            return static_cast<std::uint32_t>(part.data() - all.data());
        };

        if (!line.empty() && line.front() == '[') {
            std::string_view name = line.substr(1);
            // Text after the bracket is ignored, so "[ Song ] x" gives "Song"; without a closing
            // bracket the rest of the line is the name.
            name = Trim(name.substr(0, name.find(']')));
            // The insert offset starts right after the header line, so a section without entries
            // takes its first key there.
            sections_.push_back({offsetOf(name), static_cast<std::uint32_t>(name.size()),
                                 static_cast<std::uint32_t>(entries_.size()), 0,
                                 static_cast<std::uint32_t>(next)});
            // Growing sections_ can move its elements, but this pointer is renewed after each push
            // and so never goes stale.
            current = &sections_.back();
        } else if (current != nullptr && !line.empty() && line.front() != ';') {
            const std::size_t equals = line.find('=');
            if (equals != std::string_view::npos) {
                // The first equals sign divides the line: "a=b=c" has key "a" and value "b=c".
                const std::string_view key = Trim(line.substr(0, equals));
                const std::string_view value = Trim(line.substr(equals + 1));
                entries_.push_back({offsetOf(key), static_cast<std::uint32_t>(key.size()),
                                    offsetOf(value), static_cast<std::uint32_t>(value.size())});
                ++current->entryCount;
                // Follows the last entry, so a new key goes in before the blank lines and comments
                // that close the section.
                current->insertOffset = static_cast<std::uint32_t>(next);
            }
        }
        lineStart = next;
    }
    IndexFirstNames();
}

void ProfileDocument::IndexFirstNames() {
    sectionSlots_.assign(SlotCountFor(sections_.size()), 0);
    entrySlots_.assign(SlotCountFor(entries_.size()), 0);
    for (std::uint32_t s = 0; s < sections_.size(); ++s) {
        const Section& section = sections_[s];
        const std::string_view name = NameOf(section);
        const std::size_t slot = Probe(sectionSlots_, HashNoCase(name, 0), [&](std::uint32_t i) {
            return EqualNoCase(NameOf(sections_[i]), name);
        });
        if (sectionSlots_[slot] != 0) {
            continue;  // a later section of a name already seen is never read
        }
        sectionSlots_[slot] = s + 1;
        const std::uint32_t end = section.firstEntry + section.entryCount;
        for (std::uint32_t e = section.firstEntry; e < end; ++e) {
            const std::string_view key = KeyOf(entries_[e]);
            const std::size_t entrySlot =
                Probe(entrySlots_, HashNoCase(key, s + 1), [&](std::uint32_t i) {
                    // All sections share one entry table; this range check keeps an equal key of
                    // another section from matching.
                    return i >= section.firstEntry && i < end &&
                           EqualNoCase(KeyOf(entries_[i]), key);
                });
            // A taken slot means the key was already seen in this section, and the first one stays
            // in force.
            if (entrySlots_[entrySlot] == 0) {
                entrySlots_[entrySlot] = e + 1;
            }
        }
    }
}

const ProfileDocument::Section* ProfileDocument::FindSection(std::string_view name) const {
    if (sectionSlots_.empty()) {
        return nullptr;  // a document made empty has no tables
    }
    name = Trim(name);
    const std::uint32_t index =
        sectionSlots_[Probe(sectionSlots_, HashNoCase(name, 0), [&](std::uint32_t i) {
            return EqualNoCase(NameOf(sections_[i]), name);
        })];
    return index == 0 ? nullptr : &sections_[index - 1];
}

const ProfileDocument::Entry* ProfileDocument::FindEntry(const Section& section,
                                                         std::string_view key) const {
    key = Trim(key);
    // The section must be an element of sections_, since its index is worked out from its address;
    // s + 1 is the salt used when the table was filled.
    const auto s = static_cast<std::uint32_t>(&section - sections_.data());
    const std::uint32_t end = section.firstEntry + section.entryCount;
    const std::uint32_t index =
        entrySlots_[Probe(entrySlots_, HashNoCase(key, s + 1), [&](std::uint32_t i) {
            return i >= section.firstEntry && i < end && EqualNoCase(KeyOf(entries_[i]), key);
        })];
    return index == 0 ? nullptr : &entries_[index - 1];
}

std::optional<std::string_view> ProfileDocument::Find(std::string_view section,
                                                      std::string_view key) const {
    const Section* found = FindSection(section);
    if (found == nullptr) {
        return std::nullopt;
    }
    const Entry* entry = FindEntry(*found, key);
    if (entry == nullptr) {
        return std::nullopt;
    }
    return At(entry->valueOffset, entry->valueLength);
}

std::string_view ProfileDocument::LineEnding() const {
    const std::size_t first = text_.find_first_of(kLineBreaks);
    // The first break found decides for the whole text; a text without any gets CR LF.
    if (first == std::string::npos || std::string_view(text_).substr(first, 2) == kCrLf) {
        return kCrLf;
    }
    return text_[first] == '\n' ? std::string_view("\n") : std::string_view("\r");
}

void ProfileDocument::MoveIndexAfterRewrite(std::uint32_t entryIndex, std::size_t from,
                                            std::size_t oldEnd, std::string_view line) {
    // Every name and every line but the rewritten one stays: only what lies after it moves, and
    // the tables, which hold indices, stay as they are. A whole-map write makes hundreds of
    // such rewrites.
    const auto delta =
        static_cast<std::int64_t>(line.size()) - static_cast<std::int64_t>(oldEnd - from);
    const auto move = [&](std::uint32_t& offset) {
        // If a line at 10 to 15 grows by 2 characters, an offset of 17 becomes 19. An offset equal
        // to oldEnd moves too, which carries the insert offset of an unfinished last line past its
        // added ending.
        if (offset >= oldEnd) {
            offset = static_cast<std::uint32_t>(offset + delta);
        }
    };
    for (Entry& entry : entries_) {
        move(entry.keyOffset);
        move(entry.valueOffset);
    }
    for (Section& section : sections_) {
        move(section.nameOffset);
        move(section.insertOffset);
    }
    Entry& rewritten = entries_[entryIndex];
    // SetValue builds the line as key, equals sign, value, so the value starts keyLength + 1
    // characters in.
    std::string_view written = line.substr(rewritten.keyLength + 1);
    written = written.substr(0, written.find_first_of(kLineBreaks));
    const std::string_view value = Trim(written);
    rewritten.keyOffset = static_cast<std::uint32_t>(from);
    // Blanks are left out as Index would do: with a 5-letter key at 40 and the value " 90", the
    // value starts at 40 + 5 + 1 + 1 = 47 and is 2 long.
    rewritten.valueOffset = static_cast<std::uint32_t>(from + rewritten.keyLength + 1 +
                                                       (value.data() - written.data()));
    rewritten.valueLength = static_cast<std::uint32_t>(value.size());
}

// Gives what must go in before a new line at this place so that it does not run on from the text
// in front of it.
std::string_view ProfileDocument::BreakBefore(std::size_t at, std::string_view eol) const {
    if (at == 0 || text_[at - 1] == '\n') {
        return {};
    }
    if (text_[at - 1] == '\r') {
        // A lone CR already ends the line; in a CR LF file it is made whole.
        return eol == kCrLf ? std::string_view("\n") : std::string_view();
    }
    return eol;
}

void ProfileDocument::SetValue(std::string_view section, std::string_view key,
                               std::string_view value) {
    const std::string eol(LineEnding());
    section = Trim(section);
    key = Trim(key);

    const Section* found = FindSection(section);
    if (found != nullptr) {
        if (const Entry* entry = FindEntry(*found, key)) {
            // Rewrite the entry's line up to its line ending, keeping the key as spelt.
            const std::size_t lineStart = text_.find_last_of(kLineBreaks, entry->keyOffset);
            const std::size_t from = (lineStart == std::string::npos) ? 0 : lineStart + 1;
            // Searching from the end of the value takes in trailing blanks, which are replaced
            // along with it.
            const std::size_t to =
                std::min(text_.find_first_of(kLineBreaks, entry->valueOffset + entry->valueLength),
                         text_.size());
            std::string line(At(entry->keyOffset, entry->keyLength));
            line.append("=").append(value);
            // The last line of the text had no ending of its own, so it gets one here.
            if (to == text_.size()) {
                line.append(eol);
            }
            text_.replace(from, to - from, line);
            // A value with a line break in it turns into several lines, which shifting offsets
            // cannot describe; that case falls through to a full Index.
            if (value.find_first_of(kLineBreaks) == std::string_view::npos) {
                MoveIndexAfterRewrite(static_cast<std::uint32_t>(entry - entries_.data()), from, to,
                                      line);
                return;
            }
        } else {
            const std::size_t at = found->insertOffset;
            std::string line(BreakBefore(at, eol));
            line.append(key).append("=").append(value).append(eol);
            text_.insert(at, line);
        }
    } else {
        // A text of "a=1" without an ending becomes "a=1", "[New]" and "k=v", each closed by the
        // line ending.
        text_.append(BreakBefore(text_.size(), eol));
        text_.append("[").append(section).append("]").append(eol);
        text_.append(key).append("=").append(value).append(eol);
    }
    // New lines change the entry indices held in the tables, so everything is built again; found
    // is not valid after this.
    Index();
}

}  // namespace rollavox
