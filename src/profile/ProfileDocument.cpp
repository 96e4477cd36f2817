#include "profile/ProfileDocument.h"

#include <algorithm>

namespace rollavox {
namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsBlank(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

char LowerChar(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return LowerChar(x) == LowerChar(y);
           });
}

}  // namespace

std::string LowerAscii(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), LowerChar);
    return lower;
}

ProfileDocument::ProfileDocument(std::string text) : text_(std::move(text)) {
    Index();
}

void ProfileDocument::Index() {
    entries_.clear();
    sections_.clear();
    firstSectionByName_.clear();

    const std::string_view all(text_);
    Section* current = nullptr;
    std::size_t lineStart = 0;
    while (lineStart < all.size()) {
        std::size_t newline = all.find('\n', lineStart);
        const std::size_t next = (newline == std::string_view::npos) ? all.size() : newline + 1;
        std::size_t lineEnd = (newline == std::string_view::npos) ? all.size() : newline;
        if (lineEnd > lineStart && all[lineEnd - 1] == '\r') {
            --lineEnd;
        }
        const std::string_view raw = all.substr(lineStart, lineEnd - lineStart);
        const std::string_view line = Trim(raw);
        const auto offsetOf = [&](std::string_view part) {
            return static_cast<std::uint32_t>(part.data() - all.data());
        };

        if (!line.empty() && line.front() == '[') {
            std::string_view name = line.substr(1);
            name = Trim(name.substr(0, name.find(']')));
            sections_.push_back(
                {static_cast<std::uint32_t>(entries_.size()), 0, static_cast<std::uint32_t>(next)});
            current = &sections_.back();
            firstSectionByName_.try_emplace(std::string(name),
                                            static_cast<std::uint32_t>(sections_.size() - 1));
        } else if (current != nullptr && !line.empty() && line.front() != ';') {
            const std::size_t equals = line.find('=');
            if (equals != std::string_view::npos) {
                const std::string_view key = Trim(line.substr(0, equals));
                const std::string_view value = Trim(line.substr(equals + 1));
                entries_.push_back({offsetOf(key), static_cast<std::uint32_t>(key.size()),
                                    offsetOf(value), static_cast<std::uint32_t>(value.size())});
                ++current->entryCount;
                current->insertOffset = static_cast<std::uint32_t>(next);
            }
        }
        lineStart = next;
    }
}

std::size_t ProfileDocument::NoCaseHash::operator()(std::string_view name) const {
    std::size_t hash = 14695981039346656037ull;  // FNV-1a over the lower-case bytes
    for (const char c : name) {
        hash = (hash ^ static_cast<unsigned char>(LowerChar(c))) * 1099511628211ull;
    }
    return hash;
}

bool ProfileDocument::NoCaseEqual::operator()(std::string_view a, std::string_view b) const {
    return EqualNoCase(a, b);
}

const ProfileDocument::Section* ProfileDocument::FindSection(std::string_view name) const {
    const auto found = firstSectionByName_.find(Trim(name));
    return found == firstSectionByName_.end() ? nullptr : &sections_[found->second];
}

const ProfileDocument::Entry* ProfileDocument::FindEntry(const Section& section,
                                                         std::string_view key) const {
    key = Trim(key);
    for (std::uint32_t i = 0; i < section.entryCount; ++i) {
        const Entry& entry = entries_[section.firstEntry + i];
        if (EqualNoCase(At(entry.keyOffset, entry.keyLength), key)) {
            return &entry;
        }
    }
    return nullptr;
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
    const std::size_t newline = text_.find('\n');
    if (newline == std::string::npos) {
        return "\r\n";
    }
    return (newline > 0 && text_[newline - 1] == '\r') ? std::string_view("\r\n")
                                                       : std::string_view("\n");
}

void ProfileDocument::SetValue(std::string_view section, std::string_view key,
                               std::string_view value) {
    const std::string eol(LineEnding());
    section = Trim(section);
    key = Trim(key);
    value = Trim(value);

    const Section* found = FindSection(section);
    if (found != nullptr) {
        if (const Entry* entry = FindEntry(*found, key)) {
            // Rewrite the entry's line up to its line ending, keeping the key as spelt.
            const std::size_t lineStart = text_.rfind('\n', entry->keyOffset);
            const std::size_t from = (lineStart == std::string::npos) ? 0 : lineStart + 1;
            std::size_t to = text_.find('\n', entry->valueOffset + entry->valueLength);
            to = (to == std::string::npos) ? text_.size() : to;
            if (to > from && text_[to - 1] == '\r') {
                --to;
            }
            std::string line(At(entry->keyOffset, entry->keyLength));
            line.append("=").append(value);
            text_.replace(from, to - from, line);
        } else {
            std::string line;
            const std::size_t at = found->insertOffset;
            if (at > 0 && text_[at - 1] != '\n') {
                line.append(eol);  // the section ends the file without a line break
            }
            line.append(key).append("=").append(value).append(eol);
            text_.insert(at, line);
        }
    } else {
        if (!text_.empty() && text_.back() != '\n') {
            text_.append(eol);
        }
        text_.append("[").append(section).append("]").append(eol);
        text_.append(key).append("=").append(value).append(eol);
    }
    Index();
}

}  // namespace rollavox
