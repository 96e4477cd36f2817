/*
 * Builds a sorted list of song titles from the rolls in a set of folders. Each folder entry is
 * filtered by extension first, then by size and whether it opens, and only the survivors are
 * parsed for a title. Titles from all the folders share one vector, which is sorted before
 * duplicates are dropped.
 */
#include "lyrics/SongLibrary.h"

#include <algorithm>
#include <cctype>

#include "platform/FileExists.h"
#include "playback/SongRoll.h"
#include "profile/AtomicFile.h"
#include "profile/ProfileStore.h"

namespace rollavox {
namespace {

bool IsRollName(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    // The lambda takes unsigned char because std::tolower is undefined for negative char values,
    // such as UTF-8 bytes.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".rvx";
}

// A roll the program would read: it opens, and is not so large that it reads as absent.
bool IsReadableRoll(const std::filesystem::path& file) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    return !error && size <= kMaxProfileFileBytes && FileExists(file);
}

// Compares without case first, then by plain bytes on a tie, so only identical strings are
// equivalent: "ABBA" comes before "Abba", and both before "beat".
bool ComesBefore(const std::string& a, const std::string& b) {
    const auto folded = [](unsigned char c) { return std::tolower(c); };
    const auto foldedLess = [&](unsigned char x, unsigned char y) { return folded(x) < folded(y); };
    if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), foldedLess)) {
        return true;
    }
    if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), foldedLess)) {
        return false;
    }
    return a < b;
}

}  // namespace

std::vector<std::string> ListSongLibrary(std::span<const std::filesystem::path> folders) {
    // A store of its own, so the listing leaves no parsed rolls behind in the player's.
    ProfileStore store;
    std::vector<std::string> titles;
    for (const std::filesystem::path& folder : folders) {
        std::error_code error;
        if (folder.empty() || !std::filesystem::is_directory(folder, error)) {
            continue;
        }
        // The error_code forms do not throw; a failed step ends this folder and keeps the titles
        // already found.
        for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
             entry.increment(error)) {
            const std::filesystem::path& file = entry->path();
            if (!IsRollName(file) || !IsReadableRoll(file)) {
                continue;
            }
            std::string title = SongRoll(store, file).SongTitle();
            if (title.find_first_not_of(' ') == std::string::npos) {
                title = file.stem().string();
            }
            titles.push_back(std::move(title));
            store.Forget(file);
        }
    }
    std::sort(titles.begin(), titles.end(), ComesBefore);
    // std::unique drops only neighbours that are exactly equal, so it relies on the sort; titles
    // differing in case both stay.
    titles.erase(std::unique(titles.begin(), titles.end()), titles.end());
    return titles;
}

}  // namespace rollavox
