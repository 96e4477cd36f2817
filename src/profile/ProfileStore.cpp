/*
 * Serves reads and writes of INI values from a cache of parsed documents keyed by path. Reads go
 * through Load, which stats the file first and reuses a copy only while its signature matches. A
 * write edits a private copy, replaces the file whole and caches the result under the new file's
 * signature. cachedBytes_ has to equal the sum of the cached entries' sizes, so whatever adds or
 * drops an entry adjusts it too.
 */
#include "profile/ProfileStore.h"

#include <sys/stat.h>

#include <algorithm>
#include <limits>

#include "profile/AtomicFile.h"
#include "profile/TextEncoding.h"

namespace rollavox {
namespace {

constexpr std::size_t kMaxCachedFiles = 16;

// The size test keeps a lone quote from matching itself. One pair goes at most: ""a"" gives "a",
// and "a' stays as it is.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// At most `limit` characters of UTF-8 text, each kept whole or not at all.
std::string_view CutCharacters(std::string_view text, std::size_t limit) {
    // Counts lead bytes only, so the cut falls just before the first character too many: "aéb" is
    // four bytes, and with limit 2 it is cut at byte 3, giving "aé".
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool starts = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
        if (starts && characters++ == limit) {
            return text.substr(0, i);
        }
    }
    return text;
}

// For empty or all-space text the search gives npos, and npos + 1 wraps to 0, so the result is
// empty. Tabs stay.
std::string_view WithoutTrailingSpaces(std::string_view text) {
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

std::int64_t ParseLeadingInteger(std::string_view text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    constexpr std::int64_t kLimit = std::numeric_limits<std::int64_t>::max();
    std::int64_t magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // Tested before multiplying, since signed overflow is undefined. After 922337203685477580
        // a 7 still fits exactly, while an 8 saturates; once at kLimit, further digits leave it
        // there.
        magnitude = (magnitude > (kLimit - digit) / 10) ? kLimit : magnitude * 10 + digit;
    }
    return negative ? -magnitude : magnitude;
}

}  // namespace

// Follows symbolic links, so a link is judged by its target. On false the signature is left
// untouched.
bool ProfileStore::Stat(const std::filesystem::path& file, Signature& signature) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return false;
    }
    signature.device = static_cast<std::uint64_t>(info.st_dev);
    signature.inode = static_cast<std::uint64_t>(info.st_ino);
    signature.size = static_cast<std::int64_t>(info.st_size);
    signature.modifiedNs =
        static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
    return true;
}

std::shared_ptr<const ProfileDocument> ProfileStore::Load(const std::filesystem::path& file) {
    // Taken before the bytes are read: if the file changes in between, the copy carries the older
    // signature and the next Load parses again.
    Signature signature;
    if (!Stat(file, signature)) {
        Forget(file);
        return nullptr;
    }
    const auto found = cache_.find(file.string());
    if (found != cache_.end() && found->second.signature == signature) {
        found->second.lastUse = ++uses_;
        return found->second.document;
    }
    Forget(file);  // the old copy goes before the new one is made
    auto bytes = ReadWholeFile(file);
    if (!bytes) {
        return nullptr;
    }
    auto document =
        std::make_shared<const ProfileDocument>(ProfileDocument::FromFileBytes(std::move(*bytes)));
    Remember(file, signature, document);
    return document;
}

void ProfileStore::Remember(const std::filesystem::path& file, const Signature& signature,
                            std::shared_ptr<const ProfileDocument> document) {
    // Takes the old entry's bytes off the total; assigning over it would leave them counted.
    Forget(file);
    const std::size_t bytes = document->MemoryBytes();
    cache_[file.string()] = Cached{signature, std::move(document), bytes, ++uses_};
    cachedBytes_ += bytes;
    // The new entry has the highest lastUse and the loop stops at one entry, so it stays even when
    // it alone exceeds the limit. Readers still holding a dropped document keep it alive through
    // their shared_ptr.
    while (cache_.size() > 1 &&
           (cache_.size() > kMaxCachedFiles || cachedBytes_ > kMaxCachedBytes)) {
        const auto oldest = std::min_element(
            cache_.begin(), cache_.end(),
            [](const auto& a, const auto& b) { return a.second.lastUse < b.second.lastUse; });
        cachedBytes_ -= oldest->second.bytes;
        cache_.erase(oldest);
    }
}

void ProfileStore::Forget(const std::filesystem::path& file) {
    const auto found = cache_.find(file.string());
    if (found != cache_.end()) {
        cachedBytes_ -= found->second.bytes;
        cache_.erase(found);
    }
}

std::string ProfileStore::ReadString(const std::filesystem::path& file, std::string_view section,
                                     std::string_view key, std::string_view fallback,
                                     std::size_t capacity) {
    // Without the zero case, capacity - 1 would wrap to the largest size and cut nothing.
    const std::size_t limit = capacity == 0 ? 0 : capacity - 1;
    const auto document = Load(file);
    // The value is a view into the document's text, which the local shared_ptr keeps alive until
    // the return.
    const auto value = document ? document->Find(section, key) : std::nullopt;
    if (!value) {
        return std::string(CutCharacters(WithoutTrailingSpaces(fallback), limit));
    }
    const std::string_view text = Unquote(*value);
    // Here one byte is one character, so the cut comes before conversion, which can turn one byte
    // into three.
    if (document->encoding() == FileEncoding::Windows1252) {
        return Windows1252ToUtf8(text.substr(0, limit));
    }
    return std::string(CutCharacters(text, limit));
}

std::int64_t ProfileStore::ReadInt(const std::filesystem::path& file, std::string_view section,
                                   std::string_view key, std::int64_t fallback) {
    const auto document = Load(file);
    if (!document) {
        return fallback;
    }
    const auto value = document->Find(section, key);
    // Tested before unquoting: a bare key= gives the fallback, but a quoted empty value goes on
    // and reads as 0.
    if (!value || value->empty()) {
        return fallback;
    }
    return ParseLeadingInteger(Unquote(*value));
}

bool ProfileStore::WriteString(const std::filesystem::path& file, std::string_view section,
                               std::string_view key, std::string_view value) {
    const ProfileWrite write{std::string(section), std::string(key), std::string(value)};
    return WriteStrings(file, std::span(&write, 1));
}

bool ProfileStore::WriteStrings(const std::filesystem::path& file,
                                std::span<const ProfileWrite> writes) {
    std::error_code error;
    // Load gives nullptr for a directory or device just as for a missing file, so they are turned
    // away before anything could replace them.
    if (std::filesystem::exists(file, error) && !std::filesystem::is_regular_file(file, error)) {
        return false;
    }
    auto current = Load(file);
    // Another writer may have made the file since it was looked for; read what it made.
    if (!current && std::filesystem::exists(file, error)) {
        current = Load(file);
        if (!current) {
            return false;  // present but unreadable or too large: never replace what we cannot keep
        }
    }
    // Edits a copy because the cached document is const and may be shared with readers. A missing
    // file starts as an empty Windows-1252 document.
    ProfileDocument edited = current ? *current : ProfileDocument();
    for (const ProfileWrite& write : writes) {
        edited.SetValue(write.section, write.key, write.value);
    }
    if (!WriteFileAtomically(file, edited.FileBytes())) {
        return false;
    }
    // The replacement has a new signature; caching the edited text under it spares the next read a
    // parse. A failed Stat here does not undo the write, so the result is still true.
    Signature signature;
    if (Stat(file, signature)) {
        Remember(file, signature, std::make_shared<const ProfileDocument>(std::move(edited)));
    }
    return true;
}

}  // namespace rollavox
