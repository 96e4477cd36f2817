// Costs that must not grow with the roll or the key map: one step of playback, one read, and
// the whole-map key map operations.
#include <benchmark/benchmark.h>

#include <map>

#include "Figures.h"
#include "RollFiles.h"
#include "keymap/KeyCodes.h"
#include "keymap/KeyMapFile.h"
#include "playback/StepSequencer.h"
#include "sound/RecordingMidiBackend.h"
#include "sound/RecordingToneOut.h"
#include "support/FakeTime.h"
#include "support/FakeViews.h"

namespace rollavox::bench {
namespace {

const std::filesystem::path& BenchFolder() {
    static const std::filesystem::path folder = [] {
        auto path = std::filesystem::temp_directory_path() / "rollavox-bench";
        std::filesystem::create_directories(path);
        return path;
    }();
    return folder;
}

constexpr int kNotesPerStep = 8;
// The longest roll: "Length" is a 16-bit value, and this many steps of eight notes each stay
// well within the size a profile file may have.
constexpr int kLongestRoll = 32767;

std::filesystem::path RollOf(int steps) {
    auto file = BenchFolder() / ("roll-" + std::to_string(steps) + ".rvx");
    if (!std::filesystem::exists(file)) {
        WriteRoll(file, steps, kNotesPerStep, 20);
    }
    return file;
}

// A sequencer that plays into recording outputs; its clock runs but never fires by itself.
struct Player {
    explicit Player(int steps) : roll(store, RollOf(steps)), length(std::min(steps, 32767)) {
        midi.OpenMidiPort(kBuiltInSynthDevice);
        clock.Start(StepMode::Accompaniment);
        roll.SongLength();  // parse once, as opening a roll does
    }
    void Tick(int n) {
        state.currentStep = n % (length - 2);
        sequencer.Tick(StepMode::Accompaniment);
        if (backend.events().size() > 100000) {
            backend.ClearEvents();
        }
    }

    ProfileStore store;
    SongRoll roll;
    int length;
    PlaybackState state;
    testing::FakeClock time;
    testing::FakeTimer stepTimer;
    testing::FakeTimer tailTimer;
    RecordingMidiBackend backend;
    MidiOut midi{backend};
    RecordingToneOut tone;
    StepClock clock{time, stepTimer};
    testing::FakeLyricsView lyrics;
    testing::FakeKeyLights keys;
    OsVersion os;
    StepSequencer sequencer{
        SequencerParts{roll, state, midi, tone, clock, lyrics, keys, os, nullptr}, tailTimer};
};

void RythmTick(benchmark::State& bench) {
    Player player(static_cast<int>(bench.range(0)));
    int n = 0;
    for (auto _ : bench) {
        player.Tick(n++);
    }
}
BENCHMARK(RythmTick)->Arg(100)->Arg(kLongestRoll);

void StepNoteCodeRead(benchmark::State& bench) {
    const int steps = static_cast<int>(bench.range(0));
    ProfileStore store;
    SongRoll roll(store, RollOf(steps));
    roll.SongTitle();  // the first read parses the file, as opening a roll does
    int n = 0;
    for (auto _ : bench) {
        // In the order a song reads them: the keys of one step, then the next step's.
        benchmark::DoNotOptimize(
            roll.StepNoteCode(1 + (n / kNotesPerStep) % steps, 1 + n % kNotesPerStep));
        ++n;
    }
}
BENCHMARK(StepNoteCodeRead)->Arg(100)->Arg(kLongestRoll);

// A key map with all eight entries of every key, and the same as the default map.
struct FullMap {
    FullMap() {
        std::ofstream out(BenchFolder() / "default", std::ios::binary);
        for (int code : AllKeyCodes()) {
            out << "[" << KeyCodeName(code) << "]\r\n";
            for (int entry = 1; entry <= kKeyEntries; ++entry) {
                out << entry << "=" << (40 + entry) << "\r\n";
            }
        }
        out.close();
        std::filesystem::copy_file(BenchFolder() / "default", BenchFolder() / "KeyMap.ini",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    ProfileStore store;
    KeyMapFile keyMap{store, BenchFolder()};
};

void ClearAllKeys(benchmark::State& bench) {
    FullMap map;
    for (auto _ : bench) {
        map.keyMap.ClearAllKeys();
        bench.PauseTiming();
        map.keyMap.RestoreAllKeys();
        bench.ResumeTiming();
    }
}
BENCHMARK(ClearAllKeys)->Unit(benchmark::kMillisecond);

void RestoreAllKeys(benchmark::State& bench) {
    FullMap map;
    for (auto _ : bench) {
        bench.PauseTiming();
        map.keyMap.ClearAllKeys();
        bench.ResumeTiming();
        map.keyMap.RestoreAllKeys();
    }
}
BENCHMARK(RestoreAllKeys)->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration, in nanoseconds, by name.
class Collector final : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            nanoseconds[run.benchmark_name()] =
                run.GetAdjustedRealTime() *
                benchmark::GetTimeUnitMultiplier(benchmark::kNanosecond) /
                benchmark::GetTimeUnitMultiplier(run.time_unit);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanoseconds;
};

}  // namespace
}  // namespace rollavox::bench

int main(int argc, char** argv) {
    using namespace rollavox::bench;
    benchmark::Initialize(&argc, argv);
    Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    auto& ns = collector.nanoseconds;
    bool ok = true;
    PrintInfo("tick-100-steps", ns["RythmTick/100"] / 1000, "us");
    PrintInfo("tick-32767-steps", ns["RythmTick/32767"] / 1000, "us");
    ok &= PrintFigure("tick-ratio", ns["RythmTick/32767"] / ns["RythmTick/100"], "x", "<=", 1.2);
    PrintInfo("read-100-steps", ns["StepNoteCodeRead/100"], "ns");
    PrintInfo("read-32767-steps", ns["StepNoteCodeRead/32767"], "ns");
    ok &= PrintFigure("read-ratio", ns["StepNoteCodeRead/32767"] / ns["StepNoteCodeRead/100"], "x",
                      "<=", 1.2);
    ok &= PrintFigure("clear-all-keys", ns["ClearAllKeys"] / 1e6, "ms", "<=", 50);
    ok &= PrintFigure("restore-all-keys", ns["RestoreAllKeys"] / 1e6, "ms", "<=", 50);
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / "rollavox-bench");
    return ok ? 0 : 1;
}
