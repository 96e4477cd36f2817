// Where a JACK synthesizer hears each step: a song of four-note chords plays through the real step
// clock and the real port output to a peer of the bench's own on the JACK server named by
// JACK_DEFAULT_SERVER. The peer stamps each note-on with the time of the frame it arrives on, so
// the figures are those of the sound a synthesizer there would make: how far each step's onset
// strays from a fixed latency after its due time, and how far apart a chord's notes arrive.
#include <jack/jack.h>
#include <jack/midiport.h>

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <thread>
#include <vector>

#include "Figures.h"
#include "HeadlessPlayer.h"
#include "RollFiles.h"
#include "sound/MidiResult.h"
#include "sound/RecordingToneOut.h"
#include "sound/devices/DeviceMidiBackend.h"

namespace rollavox::bench {
namespace {

constexpr int kIntervalMs = 20;
constexpr int kChordNotes = 4;
constexpr const char* kPeerName = "rollavox-bench-peer";
constexpr const char* kPeerPort = "midi in";

using Ms = std::chrono::duration<double, std::milli>;

// A JACK client with one MIDI input that notes when each note-on arrives, on the server's own
// clock: the frame it arrives on, turned into microseconds by the server's time of that frame.
class StampingPeer {
  public:
    static constexpr std::size_t kCapacity = 1 << 20;

    StampingPeer() : stamps_(kCapacity) {
        client_ = jack_client_open(kPeerName, JackNoStartServer, nullptr);
        if (client_ == nullptr) {
            return;
        }
        port_ = jack_port_register(client_, kPeerPort, JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(client_, &StampingPeer::OnProcess, this);
        if (port_ == nullptr || jack_activate(client_) != 0) {
            jack_client_close(client_);
            client_ = nullptr;
        }
    }
    ~StampingPeer() {
        if (client_ != nullptr) {
            jack_client_close(client_);
        }
    }
    StampingPeer(const StampingPeer&) = delete;
    StampingPeer& operator=(const StampingPeer&) = delete;

    bool ready() const { return client_ != nullptr; }
    static std::string portName() { return std::string(kPeerName) + ":" + kPeerPort; }
    // The server's clock now, in microseconds: what the stamps are on.
    jack_time_t Now() const { return jack_get_time(); }
    // Arrival times of the note-ons so far, in microseconds of the server's clock.
    std::vector<jack_time_t> Stamps() const {
        return {stamps_.begin(), stamps_.begin() + static_cast<std::ptrdiff_t>(count_.load())};
    }

  private:
    static int OnProcess(jack_nframes_t frames, void* self) {
        return static_cast<StampingPeer*>(self)->Process(frames);
    }
    int Process(jack_nframes_t frames) {
        void* buffer = jack_port_get_buffer(port_, frames);
        const jack_nframes_t cycleStart = jack_last_frame_time(client_);
        const jack_nframes_t events = jack_midi_get_event_count(buffer);
        for (jack_nframes_t i = 0; i < events; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, buffer, i) != 0 || event.size < 3 ||
                (event.buffer[0] & 0xF0U) != 0x90U || event.buffer[2] == 0) {
                continue;
            }
            const std::size_t at = count_.load();
            if (at < stamps_.size()) {
                stamps_[at] = jack_frames_to_time(client_, cycleStart + event.time);
                count_.store(at + 1);
            }
        }
        return 0;
    }

    jack_client_t* client_ = nullptr;
    jack_port_t* port_ = nullptr;
    std::vector<jack_time_t> stamps_;
    std::atomic<std::size_t> count_{0};
};

// The monotonic clock minus the server's, in nanoseconds: of many readings taken side by side,
// the one read in the shortest time, so that a reading interrupted in between does not count.
double ClockOffsetNs(const StampingPeer& peer, const MonotonicClock& time) {
    double offset = 0.0;
    Nanoseconds shortest = Nanoseconds::max();
    for (int k = 0; k < 1000; ++k) {
        const Nanoseconds before = time.Now();
        const jack_time_t server = peer.Now();
        const Nanoseconds after = time.Now();
        if (after - before < shortest) {
            shortest = after - before;
            offset = static_cast<double>((before + (after - before) / 2).count()) -
                     1000.0 * static_cast<double>(server);
        }
    }
    return offset;
}

int FindPort(const std::vector<std::string>& names, const std::string& name) {
    const auto found = std::find(names.begin(), names.end(), name);
    return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

}  // namespace
}  // namespace rollavox::bench

int main(int argc, char** argv) {
    using namespace rollavox;
    using namespace rollavox::bench;
    QCoreApplication app(argc, argv);
    const int steps = argc > 1 ? std::atoi(argv[1]) : 1000;
    StampingPeer peer;
    if (!peer.ready()) {
        std::printf("jack-onset: no JACK server to play to\n");
        return 1;
    }
    const TempRoll rollFile("rollavox-jack-onset", steps, kChordNotes, kIntervalMs);

    SteadyClock time;
    ProfileStore store;
    SongRoll roll(store, rollFile.file());
    PlaybackState state;
    DeviceMidiBackend backend;
    MidiOut midi(backend);
    const std::vector<std::string> names = backend.OutputPortNames();
    const int port = FindPort(names, StampingPeer::portName());
    if (port < 0 || midi.OpenMidiPort(port, StampingPeer::portName()) != midi_result::kOk) {
        std::printf("jack-onset: the peer's port would not open\n");
        return 1;
    }
    RecordingToneOut tone;
    HeadlessPlayer headless(roll, state, midi, tone, time);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));  // connected, cycles running

    const double offsetNs = ClockOffsetNs(peer, time);
    const Nanoseconds start = time.Now();
    headless.player.PlayClicked();
    QCoreApplication::exec();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the last chord arrives
    backend.Close();

    // A chord is the note-ons that arrive within half a step of its first, and its step the one
    // whose due time lies nearest its arrival less the latency. The latency is learned from the
    // first chords, so that a chord the server lost (at an overrun of its own) shifts no other.
    const std::vector<jack_time_t> stamps = peer.Stamps();
    std::vector<double> arrivals;  // ms after the start, on the monotonic clock
    std::vector<double> spreads;
    constexpr jack_time_t kHalfStepUs = 500 * jack_time_t{kIntervalMs};
    for (auto first = stamps.begin(); first != stamps.end();) {
        auto last = first + 1;
        while (last != stamps.end() && *last - *first < kHalfStepUs) {
            ++last;
        }
        const auto [low, high] = std::minmax_element(first, last);
        spreads.push_back(static_cast<double>(*high - *low) / 1000.0);
        arrivals.push_back(
            (1000.0 * static_cast<double>(*low) + offsetNs - static_cast<double>(start.count())) /
            1e6);
        first = last;
    }
    if (arrivals.size() < 10) {
        std::printf("jack-onset: too little arrived\n");
        return 1;
    }
    std::vector<double> early;
    for (std::size_t k = 0; k < 10; ++k) {
        early.push_back(arrivals[k] - static_cast<double>((k + 1) * kIntervalMs));
    }
    const double latency = Median(early);
    std::vector<double> errors;
    std::vector<long long> heardSteps;
    for (double arrival : arrivals) {
        const long long step = std::llround((arrival - latency) / kIntervalMs);
        heardSteps.push_back(step);
        errors.push_back(std::abs(arrival - latency - static_cast<double>(step * kIntervalMs)));
    }
    heardSteps.erase(std::unique(heardSteps.begin(), heardSteps.end()), heardSteps.end());
    const auto chords = static_cast<int>(heardSteps.size());
    PrintInfo("jack-onset-chords", static_cast<double>(chords), "chords");
    PrintInfo("jack-onset-latency", latency, "ms");
    bool ok = PrintFigure("jack-onset-error-p99", Percentile(errors, 0.99), "ms", "<=", 1);
    PrintInfo("jack-onset-error-max", *std::max_element(errors.begin(), errors.end()), "ms");
    ok &= PrintFigure("jack-chord-spread-max", *std::max_element(spreads.begin(), spreads.end()),
                      "ms", "<=", 0.5);
    // JACK drops a period's messages when its own driver overruns; the server's log tells.
    PrintInfo("jack-onset-chords-lost", static_cast<double>(steps - chords), "chords");
    return ok ? 0 : 1;
}
