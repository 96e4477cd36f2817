/*
 * Picks the tracks that hold a song's words and gathers their events. FindWords first tallies
 * lyrics and text events per track. Lyrics win: the tracks with enough of them are joined when
 * they follow one another in time, else one is kept. Only a file without lyrics falls back to its
 * track richest in text events, and then only if it is marked as karaoke.
 */
#include "import/WordsSource.h"

#include <algorithm>
#include <cctype>
#include <string_view>

namespace rollavox {
namespace {

constexpr std::uint8_t kTextMeta = 0x01;
constexpr std::uint8_t kTrackNameMeta = 0x03;
constexpr std::uint8_t kLyricMeta = 0x05;
// A track with fewer lyrics than this share of the richest one's holds a remark, not a verse.
constexpr double kVerseShare = 0.25;

// The first and last ticks mean something only when lyrics is above zero.
struct TrackWords {
    int track = 0;
    std::size_t lyrics = 0;
    std::size_t texts = 0;
    std::uint64_t firstLyric = 0;
    std::uint64_t lastLyric = 0;
};

bool IsWords(const MidiEvent& event) {
    return event.IsMeta() && (event.metaType == kLyricMeta || event.metaType == kTextMeta);
}

bool NamedWords(std::string_view name) {
    // The length is checked first, so std::equal stays within "words".
    return name.size() == 5 && std::equal(name.begin(), name.end(), "words", [](char a, char b) {
               return std::tolower(static_cast<unsigned char>(a)) == b;
           });
}

// Karaoke files mark themselves with "@" texts or a track named "Words".
bool LooksLikeKaraoke(const MidiFile& file) {
    for (const auto& track : file.tracks) {
        for (const auto& event : track.events) {
            if (!event.IsMeta()) {
                continue;
            }
            if ((event.metaType == kTextMeta && event.payload.starts_with('@')) ||
                (event.metaType == kTrackNameMeta && NamedWords(event.payload))) {
                return true;
            }
        }
    }
    return false;
}

void AddEvents(const MidiTrack& track, std::vector<WordsEvent>& to) {
    for (const auto& event : track.events) {
        if (IsWords(event)) {
            // Text events of a lyric track come along, flagged, so ReadSongWords can choose
            // between the kinds and still read "@" headers.
            to.push_back({event.tick, event.payload, event.metaType == kTextMeta});
        }
    }
}

}  // namespace

WordsSource FindWords(const MidiFile& file) {
    std::vector<TrackWords> counts;
    for (std::size_t t = 0; t < file.tracks.size(); ++t) {
        TrackWords words{static_cast<int>(t)};
        for (const auto& event : file.tracks[t].events) {
            if (!IsWords(event)) {
                continue;
            }
            if (event.metaType == kTextMeta) {
                ++words.texts;
                continue;
            }
            words.firstLyric = words.lyrics == 0 ? event.tick : words.firstLyric;
            // Overwritten by each lyric, which relies on the track's events being in tick order.
            words.lastLyric = event.tick;
            ++words.lyrics;
        }
        counts.push_back(words);
    }
    WordsSource source;
    const auto richest = std::max_element(
        counts.begin(), counts.end(),
        [](const TrackWords& a, const TrackWords& b) { return a.lyrics < b.lyrics; });
    // With no lyrics at all, the share test below would let every track through.
    if (richest != counts.end() && richest->lyrics > 0) {
        std::vector<TrackWords> verses;  // in file order
        for (const auto& track : counts) {
            // If the richest track has 40 lyrics, another needs 10. The richest passes its own
            // test, so verses is never empty.
            if (static_cast<double>(track.lyrics) >=
                kVerseShare * static_cast<double>(richest->lyrics)) {
                verses.push_back(track);
            }
        }
        std::vector<TrackWords> inTime = verses;
        std::stable_sort(inTime.begin(), inTime.end(),
                         [](const auto& a, const auto& b) { return a.firstLyric < b.firstLyric; });
        // Checking neighbours is enough once sorted by first lyric. Ticks 0 to 100 and 100 to 200
        // follow one another; 0 to 100 and 90 to 200 overlap.
        const bool oneAfterAnother =
            std::adjacent_find(inTime.begin(), inTime.end(), [](const auto& a, const auto& b) {
                return b.firstLyric < a.lastLyric;
            }) == inTime.end();
        if (!oneAfterAnother) {
            source.versesLeftOut = static_cast<int>(verses.size()) - 1;
            // Keeps the first verse in file order, which need not be the richest.
            verses.resize(1);
        }
        source.track = verses.front().track;
        // Events are appended track by track, not merged by time; ReadSongWords sorts them by
        // tick.
        for (const auto& verse : verses) {
            AddEvents(file.tracks[static_cast<std::size_t>(verse.track)], source.events);
        }
        return source;
    }
    const auto mostTexts = std::max_element(
        counts.begin(), counts.end(),
        [](const TrackWords& a, const TrackWords& b) { return a.texts < b.texts; });
    // Text events may be plain remarks, so their number alone does not make them words.
    if (mostTexts != counts.end() && mostTexts->texts > 0 && LooksLikeKaraoke(file)) {
        source.track = mostTexts->track;
        AddEvents(file.tracks[static_cast<std::size_t>(mostTexts->track)], source.events);
    }
    return source;
}

}  // namespace rollavox
