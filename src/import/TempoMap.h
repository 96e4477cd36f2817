#pragma once

#include <cstdint>
#include <vector>

#include "midifile/MidiFile.h"

namespace rollavox {

// The real time of a tick of a MIDI file: tempo changes of every track in tick order, 120 beats
// a minute before the first; a file timed in SMPTE frames keeps one rate and ignores tempos.
class TempoMap {
  public:
    explicit TempoMap(const MidiFile& file);

    double Milliseconds(std::uint64_t tick) const;
    // The time of the tick had the tempo been that quarter note throughout: its place in the
    // music. A file timed in frames has only real time.
    double SteadyMilliseconds(std::uint64_t tick, double quarterMs) const;
    // The length of a quarter note at that tick; a file timed in frames counts 500 ms.
    double QuarterMilliseconds(std::uint64_t tick) const;

  private:
    struct Span {
        std::uint64_t tick = 0;
        double ms = 0;
        double msPerTick = 0;
        double quarterMs = 0;
    };
    const Span& SpanAt(std::uint64_t tick) const;

    std::vector<Span> spans_;  // the first starts at tick 0
    int ticksPerQuarter_ = 0;  // 0 for a file timed in frames
};

}  // namespace rollavox
