/*
 * Reads track names and the key from a MIDI file's meta events. Both functions scan the tracks in
 * file order. TrackNames yields one entry a track, so an index into its result is a track's index
 * in the file; KeyName compares the tracks by tick and translates the earliest signature it finds
 * through the two key tables.
 */
#include "import/SongFacts.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "import/SongWords.h"

namespace rollavox {
namespace {

constexpr std::uint8_t kTrackNameMeta = 0x03;
constexpr std::uint8_t kKeySignatureMeta = 0x59;
constexpr int kMostAccidentals = 7;

// By the number of sharps (negative: flats) from -7 to 7.
constexpr std::array<std::string_view, 15> kMajorKeys{"Cb", "Gb", "Db", "Ab", "Eb", "Bb", "F", "C",
                                                      "G",  "D",  "A",  "E",  "B",  "F#", "C#"};
// Shares its index with kMajorKeys: entry 7, without accidentals, is C there and Am here.
constexpr std::array<std::string_view, 15> kMinorKeys{"Abm", "Ebm", "Bbm", "Fm",  "Cm",
                                                      "Gm",  "Dm",  "Am",  "Em",  "Bm",
                                                      "F#m", "C#m", "G#m", "D#m", "A#m"};

}  // namespace

std::vector<std::string> TrackNames(const MidiFile& file) {
    std::vector<std::string> names;
    for (const auto& track : file.tracks) {
        std::string name;
        for (const auto& event : track.events) {
            if (event.IsMeta() && event.metaType == kTrackNameMeta) {
                name = DecodeMidiText(event.payload);
                // Shown on one line: the import line, a roll's title.
                std::replace_if(
                    name.begin(), name.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x20; }, ' ');
                // For a name of spaces alone the search gives npos, which erases it whole; in the
                // next line npos + 1 then wraps to 0, valid for the empty string.
                name.erase(0, name.find_first_not_of(' '));
                name.erase(name.find_last_not_of(' ') + 1);
                break;
            }
        }
        names.push_back(std::move(name));
    }
    return names;
}

std::optional<std::string> KeyName(const MidiFile& file) {
    const MidiEvent* first = nullptr;
    for (const auto& track : file.tracks) {
        for (const auto& event : track.events) {
            // Payloads under two bytes are passed over. The strict comparison lets the earlier
            // track win a tie, and the break counts on ticks that do not fall within a track.
            if (event.IsMeta() && event.metaType == kKeySignatureMeta &&
                event.payload.size() >= 2 && (first == nullptr || event.tick < first->tick)) {
                first = &event;
                break;
            }
        }
    }
    if (first == nullptr) {
        return std::nullopt;
    }
    // A signed byte: flats below zero.
    const int byte = static_cast<unsigned char>(first->payload[0]);
    // 0xFD is 253 and so -3, three flats: index 4 below, Eb or Cm.
    const int sharps = byte < 0x80 ? byte : byte - 0x100;
    const int mode = static_cast<unsigned char>(first->payload[1]);
    // Keeps the index within 0 to 14. A signature that fails here gives no key at all; no later
    // one is tried.
    if (sharps < -kMostAccidentals || sharps > kMostAccidentals || (mode != 0 && mode != 1)) {
        return std::nullopt;
    }
    const int fromMostFlats = sharps + kMostAccidentals;
    const auto index = static_cast<std::size_t>(fromMostFlats);
    return std::string(mode == 1 ? kMinorKeys[index] : kMajorKeys[index]);
}

}  // namespace rollavox
