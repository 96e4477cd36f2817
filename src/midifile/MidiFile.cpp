#include "midifile/MidiFile.h"

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <optional>
#include <string_view>
#include <system_error>

namespace rollavox {
namespace {

// Song files are tens of kilobytes and the largest karaoke files a few hundred; 8 MiB is twice the
// largest roll the program reads, and bounds what a hostile file can make us hold.
constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{8} * 1024 * 1024;
// Far beyond any song (a dense hour of piano is some 200 000), and at about 50 bytes an event
// small enough to hold.
constexpr std::size_t kMaxEvents = 1'000'000;
// Sixteen channels in a handful of tracks each; the largest real arrangements have a few hundred,
// and whatever reads the tracks goes through each of them.
constexpr std::size_t kMaxTracks = 1000;

constexpr std::string_view kNotMidi = "This is not a MIDI file.";
constexpr std::string_view kCutInEvent =
    "The MIDI file is damaged: a track ends in the middle of an event.";

// The reader stops at the first damage with the sentence that says what it was.
struct Damage {
    std::string_view message;
};

// Reads a track's bytes from begin to end, which lies within the bytes.
class Cursor {
  public:
    Cursor(std::span<const std::uint8_t> bytes, std::size_t begin, std::size_t end)
        : bytes_(bytes), end_(end), position_(begin) {}

    std::size_t Position() const { return position_; }
    bool AtEnd() const { return position_ >= end_; }

    std::uint8_t Peek() const {
        if (AtEnd()) {
            throw Damage{kCutInEvent};
        }
        return bytes_[position_];
    }
    std::uint8_t Next() {
        const std::uint8_t byte = Peek();
        ++position_;
        return byte;
    }
    // A variable-length number: at most four bytes of seven bits, the largest 0x0FFFFFFF.
    std::uint32_t VarLen() {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const std::uint8_t byte = Next();
            value = (value << 7) | (byte & 0x7Fu);
            if ((byte & 0x80) == 0) {
                return value;
            }
        }
        throw Damage{"The MIDI file is damaged: a number in it is longer than four bytes."};
    }
    std::string Take(std::uint32_t count) {
        if (count > end_ - position_) {
            throw Damage{"The MIDI file is damaged: an event runs past the end of its track."};
        }
        const auto* first = bytes_.data() + position_;
        position_ += count;
        return {first, first + count};
    }

  private:
    std::span<const std::uint8_t> bytes_;
    std::size_t end_;
    std::size_t position_;
};

std::uint32_t BigEndian(std::span<const std::uint8_t> bytes) {
    std::uint32_t value = 0;
    for (const std::uint8_t byte : bytes) {
        value = (value << 8) | byte;
    }
    return value;
}

std::uint32_t LittleEndian(std::span<const std::uint8_t> bytes) {
    std::uint32_t value = 0;
    for (std::size_t i = bytes.size(); i > 0; --i) {
        value = (value << 8) | bytes[i - 1];
    }
    return value;
}

bool HasId(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view id) {
    return bytes.size() >= at + id.size() &&
           std::equal(id.begin(), id.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
}

// A chunk id is four printable characters; anything else is where the file's chunks stop.
bool IsChunkId(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes.size() >= at + 8 &&
           std::all_of(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                       bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                       [](std::uint8_t byte) { return byte >= 0x20 && byte < 0x7F; });
}

// The MIDI file inside a RIFF RMID wrapper: its "data" chunk, cut at the end of the file.
std::optional<std::span<const std::uint8_t>> Unwrap(std::span<const std::uint8_t> riff) {
    std::size_t at = 12;
    while (at + 8 <= riff.size()) {
        const std::size_t size = LittleEndian(riff.subspan(at + 4, 4));
        const std::size_t body = at + 8;
        const std::size_t available = riff.size() - body;
        if (HasId(riff, at, "data")) {
            return riff.subspan(body, std::min(size, available));
        }
        if (size > available) {
            break;
        }
        at = body + size + size % 2;
    }
    return std::nullopt;
}

// Reads one track's events from the cursor up to its end; returns whether it met an end of track.
bool ReadTrack(Cursor& in, MidiTrack& track, std::size_t& eventCount) {
    std::uint64_t tick = 0;
    std::uint8_t running = 0;
    while (!in.AtEnd()) {
        if (++eventCount > kMaxEvents) {
            throw Damage{"The MIDI file holds too many events to be read (over a million)."};
        }
        tick += in.VarLen();
        MidiEvent event;
        event.tick = tick;
        const std::uint8_t first = in.Peek();
        if (first == 0xFF) {
            in.Next();
            event.status = first;
            event.metaType = in.Next();
            event.payload = in.Take(in.VarLen());
        } else if (first == 0xF0 || first == 0xF7) {
            in.Next();
            event.status = first;
            event.payload = in.Take(in.VarLen());
        } else if (first > 0xF0) {
            throw Damage{"The MIDI file is damaged: it holds an event of an unknown kind."};
        } else {
            if (first & 0x80) {
                running = in.Next();
            } else if (running == 0) {
                throw Damage{
                    "The MIDI file is damaged: a track starts in the middle of a message."};
            }
            // Meta and SysEx events between messages keep the running status, as players read it.
            event.status = running;
            const bool twoBytes = event.Kind() == 0xC0 || event.Kind() == 0xD0;
            event.data1 = in.Next();
            event.data2 = twoBytes ? 0 : in.Next();
            if ((event.data1 | event.data2) & 0x80) {
                throw Damage{"The MIDI file is damaged: a message is cut short by the next one."};
            }
        }
        track.events.push_back(std::move(event));
        if (track.events.back().IsMeta() && track.events.back().metaType == 0x2F) {
            return true;
        }
    }
    return false;
}

void ReadDivision(std::uint16_t division, MidiFile& file) {
    if (division & 0x8000) {
        file.framesPerSecond = -static_cast<std::int8_t>(division >> 8);
        file.ticksPerFrame = division & 0xFF;
        const int fps = file.framesPerSecond;
        if ((fps != 24 && fps != 25 && fps != 29 && fps != 30) || file.ticksPerFrame == 0) {
            throw Damage{"The MIDI file is damaged: its timing is not valid."};
        }
    } else if (division == 0) {
        throw Damage{"The MIDI file is damaged: its timing is not valid."};
    } else {
        file.ticksPerQuarter = division;
    }
}

MidiFile Parse(std::span<const std::uint8_t> bytes) {
    if (!HasId(bytes, 0, "MThd")) {
        throw Damage{kNotMidi};
    }
    if (bytes.size() < 14 || BigEndian(bytes.subspan(4, 4)) < 6) {
        throw Damage{"The MIDI file is damaged: its header is cut short."};
    }
    const std::uint32_t headerSize = BigEndian(bytes.subspan(4, 4));
    MidiFile file;
    file.format = static_cast<int>(BigEndian(bytes.subspan(8, 2)));
    const std::uint32_t declaredTracks = BigEndian(bytes.subspan(10, 2));
    if (file.format > 2) {
        throw Damage{"The MIDI file is of a kind this program does not read."};
    }
    if (declaredTracks == 0) {
        throw Damage{"The MIDI file holds no tracks."};
    }
    ReadDivision(static_cast<std::uint16_t>(BigEndian(bytes.subspan(12, 2))), file);

    // Sloppy files are read as players read them: a file that ends before all the tracks its header
    // counts gives the tracks it has, a track may lack its end-of-track event, and a track whose
    // length overstates its end is read up to its end-of-track event or the end of the file.
    std::size_t eventCount = 0;
    std::size_t at = std::min<std::size_t>(8 + std::size_t{headerSize}, bytes.size());
    while (file.tracks.size() < declaredTracks && IsChunkId(bytes, at)) {
        const std::size_t body = at + 8;
        const std::size_t declaredEnd = body + BigEndian(bytes.subspan(at + 4, 4));
        if (!HasId(bytes, at, "MTrk")) {
            at = declaredEnd;
            continue;
        }
        if (file.tracks.size() == kMaxTracks) {
            throw Damage{"The MIDI file holds too many tracks to be read (over a thousand)."};
        }
        Cursor in(bytes, body, std::min(declaredEnd, bytes.size()));
        const bool ended = ReadTrack(in, file.tracks.emplace_back(), eventCount);
        const bool nextIsBeyond = declaredEnd > bytes.size() || !IsChunkId(bytes, declaredEnd);
        at = ended && nextIsBeyond && IsChunkId(bytes, in.Position()) ? in.Position() : declaredEnd;
    }
    if (file.tracks.empty()) {
        throw Damage{"The MIDI file is damaged: it ends before its first track."};
    }
    return file;
}

}  // namespace

MidiReadResult ParseMidiFile(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) {
        return MidiReadError{"The file is empty."};
    }
    std::span<const std::uint8_t> smf = bytes;
    if (HasId(bytes, 0, "RIFF") && HasId(bytes, 8, "RMID")) {
        const auto data = Unwrap(bytes);
        if (!data) {
            return MidiReadError{std::string(kNotMidi)};
        }
        smf = *data;
    }
    try {
        return Parse(smf);
    } catch (const Damage& damage) {
        return MidiReadError{std::string(damage.message)};
    }
}

MidiReadResult ReadMidiFile(const std::filesystem::path& path) {
    const MidiReadError unopened{"The file could not be opened."};
    // Only a plain file: opening a named pipe or a device to read may wait for ever.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return unopened;
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        return unopened;
    }
    if (size > kMaxFileBytes) {
        return MidiReadError{"The file is too large to be a MIDI song (over 8 MiB)."};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return unopened;
    }
    // Only the bytes it had when asked, whatever is appended meanwhile.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return ParseMidiFile(bytes);
}

}  // namespace rollavox
