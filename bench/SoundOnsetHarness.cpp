// Where the listener hears each step: a song of four-note chords plays through the real step
// clock and the real built-in synthesizer, whose sound is rendered a period at a time on a
// thread that keeps real time, as an audio device would ask for it. Each chord's onset is found
// in the rendered sound and compared with the step's due time plus the fixed latency. Run once
// with the step's messages placed on the sound's clock and once with them sent at once, as the
// program did before, beside each other.
#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>
#include <vector>

#include "Figures.h"
#include "HeadlessPlayer.h"
#include "RollFiles.h"
#include "sound/MidiResult.h"
#include "sound/RecordingToneOut.h"
#include "sound/devices/SynthOutput.h"

namespace rollavox::bench {
namespace {

constexpr int kIntervalMs = 50;
constexpr int kChordNotes = 4;
// A short, sharp sound that has died away before the next chord, so each onset stands out.
constexpr int kWoodblock = 115;
// Dry, so no echo of the chord before blurs the next onset.
constexpr int kReverbSend = 91;
constexpr int kChorusSend = 93;
// The program's own audio period and periods; see SynthOutput.
constexpr int kPeriodFrames = 256;
const std::filesystem::path kSoundFont = "/usr/share/sounds/sf2/TimGM6mb.sf2";

using Ms = std::chrono::duration<double, std::milli>;

// The synthesizer as the MIDI backend, noting when each step's note-ons arrive and when their
// step fell due. Sent at once, a step's messages go as the program sent them before.
class TimedSynth final : public MidiBackend {
  public:
    struct Arrival {
        Nanoseconds due;
        Nanoseconds arrived;
    };

    TimedSynth(SynthOutput& synth, bool atOnce) : synth_(synth), atOnce_(atOnce) {}

    std::vector<std::string> OutputPortNames() override { return {}; }
    int Open(int /*deviceId*/, std::string_view /*portName*/) override { return synth_.Open(); }
    int Close() override { return synth_.Close(); }
    int SendShort(std::uint32_t message) override { return synth_.SendShort(message); }
    int SendShortAt(std::uint32_t message, Nanoseconds due) override {
        if ((message & 0xF0U) == 0x90U) {
            arrivals_.push_back({due, clock_.Now()});
        }
        return atOnce_ ? synth_.SendShort(message) : synth_.SendShortAt(message, due);
    }
    int SendLong(std::span<const std::uint8_t> message) override {
        return synth_.SendLong(message);
    }
    int Reset() override { return synth_.Reset(); }
    void SetSynthVolume(double scale) override { synth_.SetVolume(scale); }

    const std::vector<Arrival>& arrivals() const { return arrivals_; }

  private:
    SynthOutput& synth_;
    bool atOnce_;
    SteadyClock clock_;
    std::vector<Arrival> arrivals_;
};

// Asks the synthesizer for a period at each period's time, late as the system wakes it.
class RealTimeRenderer {
  public:
    explicit RealTimeRenderer(SynthOutput& synth) : synth_(synth) {}
    ~RealTimeRenderer() { Stop(); }
    RealTimeRenderer(const RealTimeRenderer&) = delete;
    RealTimeRenderer& operator=(const RealTimeRenderer&) = delete;

    void Start() {
        start_ = SteadyClock().Now();
        thread_ = std::jthread([this](const std::stop_token& stop) { Run(stop); });
    }
    void Stop() { thread_ = {}; }

    Nanoseconds start() const { return start_; }
    // Mono, the first frame rendered at start().
    const std::vector<float>& sound() const { return sound_; }

  private:
    void Run(const std::stop_token& stop) {
        const Ms period(1000.0 * kPeriodFrames / synth_.sampleRate());
        for (long long k = 0; !stop.stop_requested(); ++k) {
            std::this_thread::sleep_until(
                std::chrono::steady_clock::time_point(start_) +
                std::chrono::duration_cast<Nanoseconds>(period * static_cast<double>(k)));
            const std::vector<float> stereo = synth_.Render(kPeriodFrames);
            for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
                sound_.push_back(stereo[i] + stereo[i + 1]);
            }
        }
    }

    SynthOutput& synth_;
    Nanoseconds start_{0};
    std::vector<float> sound_;
    std::jthread thread_;
};

// The block edge in the synthesizer's 64-frame grid where the sound's high end jumps most,
// within `from`..`to` frames: a new chord's attack.
long long OnsetFrame(const std::vector<float>& sound, long long from, long long to) {
    constexpr long long kBlock = 64;
    auto energy = [&sound](long long block) {
        double sum = 0.0;
        for (long long i = block * kBlock; i < (block + 1) * kBlock; ++i) {
            const double d =
                sound[static_cast<std::size_t>(i)] - sound[static_cast<std::size_t>(i - 1)];
            sum += d * d;
        }
        return sum;
    };
    long long best = -1;
    double bestRise = 0.0;
    for (long long block = std::max(from / kBlock, 2LL);
         block <= to / kBlock && (block + 1) * kBlock <= static_cast<long long>(sound.size());
         ++block) {
        const double rise = energy(block) / (energy(block - 1) + 1e-9);
        if (rise > bestRise) {
            bestRise = rise;
            best = block * kBlock;
        }
    }
    return best;
}

struct RunFigures {
    std::vector<double> errorsMs;
    std::vector<double> chordSpreadsMs;
    std::vector<double> handOffLatenessMs;
    double latencyMs = 0.0;
};

RunFigures PlaySong(const std::filesystem::path& rollFile, bool atOnce) {
    SteadyClock time;
    ProfileStore store;
    SongRoll roll(store, rollFile);
    PlaybackState state;
    SynthOutput synth(SynthOptions{{kSoundFont}, true});
    TimedSynth backend(synth, atOnce);
    MidiOut midi(backend);
    RunFigures figures;
    if (midi.OpenMidiPort(kBuiltInSynthDevice) != midi_result::kOk) {
        return figures;
    }
    midi.SendProgramChange(kWoodblock, 0);
    midi.SendControlChange(kReverbSend, 0, 0);
    midi.SendControlChange(kChorusSend, 0, 0);
    RecordingToneOut tone;
    HeadlessPlayer headless(roll, state, midi, tone, time);
    SongPlayer& player = headless.player;

    RealTimeRenderer renderer(synth);
    renderer.Start();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the clock is learned
    player.PlayClicked();
    QCoreApplication::exec();
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the last chord is rendered
    renderer.Stop();

    const Nanoseconds latency = atOnce ? Nanoseconds(0) : synth.stepLatency();
    figures.latencyMs = Ms(latency).count();
    const double rate = synth.sampleRate();
    const std::vector<TimedSynth::Arrival>& arrivals = backend.arrivals();
    for (std::size_t first = 0; first < arrivals.size();) {
        std::size_t last = first;
        while (last + 1 < arrivals.size() && arrivals[last + 1].due == arrivals[first].due) {
            ++last;
        }
        figures.chordSpreadsMs.push_back(
            Ms(arrivals[last].arrived - arrivals[first].arrived).count());
        figures.handOffLatenessMs.push_back(
            Ms(arrivals[last].arrived - arrivals[first].due).count());
        const double expected = Ms(arrivals[first].due + latency - renderer.start()).count();
        const auto frameAt = [rate](double ms) { return static_cast<long long>(ms * rate / 1000); };
        const long long onset =
            OnsetFrame(renderer.sound(), frameAt(expected - 10.0), frameAt(expected + 20.0));
        if (onset >= 0) {
            figures.errorsMs.push_back(1000.0 * static_cast<double>(onset) / rate - expected);
        }
        first = last + 1;
    }
    return figures;
}

bool PrintRun(const std::string& name, const RunFigures& figures, bool judged) {
    if (figures.errorsMs.empty()) {
        std::printf("%s: no chords were heard\n", name.c_str());
        return false;
    }
    PrintInfo(name + "-chords", static_cast<double>(figures.errorsMs.size()), "chords");
    PrintInfo(name + "-fixed-latency", figures.latencyMs, "ms");
    std::vector<double> magnitudes;
    for (double error : figures.errorsMs) {
        magnitudes.push_back(std::abs(error));
    }
    PrintInfo(name + "-error-p50", Percentile(figures.errorsMs, 0.5), "ms");
    bool ok = true;
    if (judged) {
        ok &= PrintFigure(name + "-error-p99", Percentile(magnitudes, 0.99), "ms", "<=", 1);
        ok &= PrintFigure(
            name + "-chord-spread-max",
            *std::max_element(figures.chordSpreadsMs.begin(), figures.chordSpreadsMs.end()), "ms",
            "<=", 0.5);
    } else {
        PrintInfo(name + "-error-p99", Percentile(magnitudes, 0.99), "ms");
        PrintInfo(name + "-chord-spread-max",
                  *std::max_element(figures.chordSpreadsMs.begin(), figures.chordSpreadsMs.end()),
                  "ms");
    }
    PrintInfo(name + "-error-max", *std::max_element(magnitudes.begin(), magnitudes.end()), "ms");
    PrintInfo(name + "-hand-off-p99", Percentile(figures.handOffLatenessMs, 0.99), "ms");
    PrintInfo(name + "-hand-off-max",
              *std::max_element(figures.handOffLatenessMs.begin(), figures.handOffLatenessMs.end()),
              "ms");
    return ok;
}

}  // namespace
}  // namespace rollavox::bench

int main(int argc, char** argv) {
    using namespace rollavox::bench;
    const QCoreApplication app(argc, argv);
    const int steps = argc > 1 ? std::atoi(argv[1]) : 1000;
    const TempRoll rollFile("rollavox-sound-onset", steps, kChordNotes, kIntervalMs);
    const RunFigures sentAtOnce = PlaySong(rollFile.file(), true);
    const RunFigures onTheClock = PlaySong(rollFile.file(), false);
    PrintRun("sound-onset-at-once", sentAtOnce, false);
    return PrintRun("sound-onset", onTheClock, true) ? 0 : 1;
}
