#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace rollavox {

// One event of a track, at its absolute time in ticks from the start of the file.
struct MidiEvent {
    std::uint64_t tick = 0;
    // A channel message's status (0x80..0xEF, running status already resolved), 0xFF for a meta
    // event, 0xF0 or 0xF7 for SysEx.
    std::uint8_t status = 0;
    std::uint8_t data1 = 0;  // a channel message's data bytes; data2 is 0 for two-byte messages
    std::uint8_t data2 = 0;
    std::uint8_t metaType = 0;  // a meta event's type (0x01 text, 0x03 track name, 0x05 lyric, ...)
    std::string payload;        // a meta or SysEx event's bytes, as they stand in the file

    bool IsChannelMessage() const { return status >= 0x80 && status < 0xF0; }
    bool IsMeta() const { return status == 0xFF; }
    int Channel() const { return status & 0x0F; }        // 0..15; 9 is the drum channel
    std::uint8_t Kind() const { return status & 0xF0; }  // 0x90 note-on, 0x80 note-off, ...
};

struct MidiTrack {
    std::vector<MidiEvent> events;  // in file order, ticks never decreasing
};

// A Standard MIDI File (format 0, 1 or 2) as read.
struct MidiFile {
    int format = 0;
    // Ticks per quarter note; for a file timed in SMPTE frames, 0 and the two below are set.
    int ticksPerQuarter = 0;
    int framesPerSecond = 0;
    int ticksPerFrame = 0;
    std::vector<MidiTrack> tracks;
};

// Why a file could not be read, as one sentence for the user.
struct MidiReadError {
    std::string message;
};

using MidiReadResult = std::variant<MidiFile, MidiReadError>;

MidiReadResult ParseMidiFile(std::span<const std::uint8_t> bytes);
MidiReadResult ReadMidiFile(const std::filesystem::path& path);

}  // namespace rollavox
