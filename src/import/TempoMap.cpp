/*
 * Turns ticks into milliseconds by cutting the file into spans of constant rate, each holding the
 * time at which it starts. The constructor builds the spans once, from tempo events gathered over
 * all tracks and sorted by tick. Lookups then find the span of a tick by binary search and count
 * on from its start. A file timed in frames gets a single span.
 */
#include "import/TempoMap.h"

#include <algorithm>

namespace rollavox {
namespace {

constexpr double kDefaultQuarterMs = 500.0;
constexpr std::uint8_t kTempoMeta = 0x51;

struct TempoChange {
    std::uint64_t tick;
    double quarterMs;
};

std::vector<TempoChange> TempoChanges(const MidiFile& file) {
    std::vector<TempoChange> changes;
    for (const auto& track : file.tracks) {
        for (const auto& event : track.events) {
            if (!event.IsMeta() || event.metaType != kTempoMeta || event.payload.size() < 3) {
                continue;
            }
            const auto byte = [&event](std::size_t i) {
                return static_cast<std::uint32_t>(static_cast<unsigned char>(event.payload[i]));
            };
            // Three bytes, highest first, give microseconds per quarter: 07 A1 20 is 500000, so
            // 500 ms.
            const std::uint32_t microseconds = (byte(0) << 16) | (byte(1) << 8) | byte(2);
            // A tempo of zero would make the ticks after it take no time, so the one before stays
            // in force.
            if (microseconds > 0) {
                changes.push_back({event.tick, microseconds / 1000.0});
            }
        }
    }
    // Several tracks may set a tempo at one tick: the last in file order holds.
    std::stable_sort(changes.begin(), changes.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    return changes;
}

}  // namespace

TempoMap::TempoMap(const MidiFile& file) : ticksPerQuarter_(std::max(file.ticksPerQuarter, 0)) {
    if (file.ticksPerQuarter <= 0) {
        // Drop-frame time code (29) runs at 29.97 frames a second.
        const double frames = file.framesPerSecond == 29 ? 29.97 : file.framesPerSecond;
        const double ticksPerSecond = frames * std::max(file.ticksPerFrame, 1);
        // At 25 frames of 40 ticks, a tick lasts 1 ms.
        spans_.push_back(
            {0, 0, ticksPerSecond > 0 ? 1000.0 / ticksPerSecond : 1.0, kDefaultQuarterMs});
        return;
    }
    const double ticksPerQuarter = file.ticksPerQuarter;
    spans_.push_back({0, 0, kDefaultQuarterMs / ticksPerQuarter, kDefaultQuarterMs});
    for (const auto& change : TempoChanges(file)) {
        const Span& last = spans_.back();
        // Milliseconds reads the spans built so far, so the change's start is timed at the tempo
        // before it; this needs the changes in tick order. At 480 ticks a quarter, a first change
        // at tick 960 starts at 1000 ms.
        const Span next{change.tick, Milliseconds(change.tick), change.quarterMs / ticksPerQuarter,
                        change.quarterMs};
        // Keeps span ticks distinct; a change at tick 0 replaces the default tempo.
        if (change.tick == last.tick) {
            spans_.back() = next;
        } else {
            spans_.push_back(next);
        }
    }
}

const TempoMap::Span& TempoMap::SpanAt(std::uint64_t tick) const {
    const auto after = std::upper_bound(spans_.begin(), spans_.end(), tick,
                                        [](std::uint64_t t, const Span& s) { return t < s.tick; });
    // The first span starts at tick 0, so upper_bound never returns begin().
    return *(after - 1);
}

double TempoMap::Milliseconds(std::uint64_t tick) const {
    const Span& span = SpanAt(tick);
    return span.ms + static_cast<double>(tick - span.tick) * span.msPerTick;
}

double TempoMap::SteadyMilliseconds(std::uint64_t tick, double quarterMs) const {
    if (ticksPerQuarter_ == 0) {
        return Milliseconds(tick);
    }
    return static_cast<double>(tick) * quarterMs / ticksPerQuarter_;
}

double TempoMap::QuarterMilliseconds(std::uint64_t tick) const {
    return SpanAt(tick).quarterMs;
}

}  // namespace rollavox
