/*
 * Pairs note-on and note-off events into notes with a start and an end. Each track gets its own
 * TrackNotes, so a release in one track cannot end a note of another. Finished notes are appended
 * to one shared list in the order they end; only after the last track are their times in
 * milliseconds filled in and the list sorted by start.
 */
#include "import/SongNotes.h"

#include <algorithm>
#include <array>
#include <memory>
#include <tuple>

namespace rollavox {
namespace {

constexpr int kDrumChannel = 9;
constexpr std::size_t kChannels = 16;
constexpr std::size_t kPitches = 128;
constexpr std::uint8_t kNoteOn = 0x90;
constexpr std::uint8_t kNoteOff = 0x80;

// The key of one channel of one track: the note it sounds and how many releases it awaits.
struct HeldKey {
    int pendingReleases = 0;
    SongNote note;
};

class TrackNotes {
  public:
    TrackNotes(int track, std::vector<SongNote>& out) : track_(track), out_(out) {}

    // A key pressed while it sounds ends its note here, but the count of awaited releases goes on
    // rising. Presses at ticks 0 and 10 with releases at 12 and 20 give notes 0 to 10 and 10 to
    // 20; the release at 12 belongs to the first press and does not cut the second note.
    void Press(int channel, int pitch, int velocity, std::uint64_t tick) {
        HeldKey& key = keys_[Index(channel, pitch)];
        if (key.pendingReleases > 0) {
            End(key, tick);
        }
        ++key.pendingReleases;
        key.note = SongNote{track_, channel, pitch, velocity, tick, tick, 0, 0};
    }

    void Release(int channel, int pitch, std::uint64_t tick) {
        HeldKey& key = keys_[Index(channel, pitch)];
        // A release without a press is ignored, and the count never falls below zero.
        if (key.pendingReleases > 0 && --key.pendingReleases == 0) {
            End(key, tick);
        }
    }

    void EndAll(std::uint64_t tick) {
        for (auto& key : keys_) {
            if (key.pendingReleases > 0) {
                key.pendingReleases = 0;
                End(key, tick);
            }
        }
    }

  private:
    static std::size_t Index(int channel, int pitch) {
        // Channel 1, pitch 60 gives 188. Channels must lie in 0 to 15 and pitches in 0 to 127 to
        // stay inside keys_.
        return static_cast<std::size_t>(channel) * kPitches + static_cast<std::size_t>(pitch);
    }
    void End(HeldKey& key, std::uint64_t tick) {
        key.note.endTick = tick;
        out_.push_back(key.note);
    }

    int track_;
    std::vector<SongNote>& out_;
    std::array<HeldKey, kChannels * kPitches> keys_{};
};

}  // namespace

std::vector<SongNote> CollectNotes(const MidiFile& file, const TempoMap& tempo) {
    std::vector<SongNote> notes;
    for (std::size_t t = 0; t < file.tracks.size(); ++t) {
        const auto& events = file.tracks[t].events;
        // Holds 2048 keys, so it is kept on the heap rather than the stack.
        auto held = std::make_unique<TrackNotes>(static_cast<int>(t), notes);
        for (const auto& event : events) {
            if (!event.IsChannelMessage() || event.Channel() == kDrumChannel) {
                continue;
            }
            const int pitch = event.data1 & 0x7F;
            // A note-on with velocity 0 is a release in MIDI, so it falls through to the branch
            // below.
            if (event.Kind() == kNoteOn && event.data2 > 0) {
                held->Press(event.Channel(), pitch, event.data2, event.tick);
            } else if (event.Kind() == kNoteOn || event.Kind() == kNoteOff) {
                held->Release(event.Channel(), pitch, event.tick);
            }
        }
        // Notes still held end at the track's last event.
        held->EndAll(events.empty() ? 0 : events.back().tick);
    }
    for (auto& note : notes) {
        note.startMs = tempo.Milliseconds(note.startTick);
        note.endMs = tempo.Milliseconds(note.endTick);
    }
    // Equal start and pitch keep the order of collection, so the result is the same on every run.
    std::stable_sort(notes.begin(), notes.end(), [](const SongNote& a, const SongNote& b) {
        return std::tie(a.startTick, a.pitch) < std::tie(b.startTick, b.pitch);
    });
    return notes;
}

}  // namespace rollavox
