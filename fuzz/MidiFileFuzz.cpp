// A MIDI file of arbitrary bytes, read as OPEN reads it. Whatever is read keeps what the reader
// promises: a known format, one timing, at least one track, ticks that never go back, channel
// messages with a status and data bytes of seven bits.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <variant>

#include "midifile/MidiFile.h"

namespace {

using namespace rollavox;

void Check(const MidiFile& file) {
    const bool quarters = file.ticksPerQuarter > 0 && file.framesPerSecond == 0;
    const bool frames =
        file.ticksPerQuarter == 0 && file.framesPerSecond > 0 && file.ticksPerFrame > 0;
    if (file.format < 0 || file.format > 2 || quarters == frames || file.tracks.empty()) {
        std::abort();
    }
    for (const auto& track : file.tracks) {
        std::uint64_t tick = 0;
        for (const auto& event : track.events) {
            const bool known = event.IsChannelMessage() || event.IsMeta() || event.status == 0xF0 ||
                               event.status == 0xF7;
            if (!known || event.tick < tick || ((event.data1 | event.data2) & 0x80) != 0) {
                std::abort();
            }
            tick = event.tick;
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto result = ParseMidiFile(std::span(data, size));
    if (const auto* file = std::get_if<MidiFile>(&result)) {
        Check(*file);
    } else if (std::get<MidiReadError>(result).message.empty()) {
        std::abort();
    }
    return 0;
}
