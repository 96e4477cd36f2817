// Costs that must not grow with the roll, the key map, the song folder or the words: one step of
// playback, one read, the whole-map key map operations (on the shipped map and a full one), a key
// press beside many songs and the words line of a step far down a long text.
#include <benchmark/benchmark.h>

#include <map>
#include <thread>

#include "Figures.h"
#include "RollFiles.h"
#include "keymap/KeyCodes.h"
#include "keymap/KeyMapFile.h"
#include "lyrics/LyricsText.h"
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
        sequencer.Tick(StepMode::Accompaniment, 0);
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

enum MapKind { kShippedMap, kFullMap };

// The key map and its default, the same: the map the program ships, or one with all eight
// entries of every key.
struct BenchMap {
    explicit BenchMap(std::int64_t kind) {
        const std::filesystem::path& folder = BenchFolder();
        if (kind == kShippedMap) {
            std::filesystem::copy_file(ROLLAVOX_SHIPPED_KEYMAP, folder / "default",
                                       std::filesystem::copy_options::overwrite_existing);
        } else {
            std::ofstream out(folder / "default", std::ios::binary);
            for (int code : AllKeyCodes()) {
                out << "[" << KeyCodeName(code) << "]\r\n";
                for (int entry = 1; entry <= kKeyEntries; ++entry) {
                    out << entry << "=" << (40 + entry) << "\r\n";
                }
            }
        }
        std::filesystem::copy_file(folder / "default", folder / "KeyMap.ini",
                                   std::filesystem::copy_options::overwrite_existing);
    }
    ProfileStore store;
    KeyMapFile keyMap{store, BenchFolder()};
};

void ClearAllKeys(benchmark::State& bench) {
    BenchMap map(bench.range(0));
    for (auto _ : bench) {
        map.keyMap.ClearAllKeys();
        bench.PauseTiming();
        map.keyMap.RestoreAllKeys();
        bench.ResumeTiming();
    }
}
BENCHMARK(ClearAllKeys)->Arg(kShippedMap)->Arg(kFullMap)->Unit(benchmark::kMillisecond);

void RestoreAllKeys(benchmark::State& bench) {
    BenchMap map(bench.range(0));
    for (auto _ : bench) {
        bench.PauseTiming();
        map.keyMap.ClearAllKeys();
        bench.ResumeTiming();
        map.keyMap.RestoreAllKeys();
    }
}
BENCHMARK(RestoreAllKeys)->Arg(kShippedMap)->Arg(kFullMap)->Unit(benchmark::kMillisecond);

// A key press reads all eight entries of its key from a map spelt "keymap.ini", alone in its
// folder or beside 5,000 songs.
void KeyPress(benchmark::State& bench) {
    const auto folder = BenchFolder() / ("press-" + std::to_string(bench.range(0)));
    std::filesystem::create_directories(folder);
    for (int n = 0; n < bench.range(0); ++n) {
        std::ofstream(folder / ("song" + std::to_string(n) + ".rvx"));
    }
    std::ofstream(folder / "keymap.ini") << "[Q]\r\n1=60\r\n2=64\r\n3=67\r\n";
    // A folder is trusted to stay as it was once it has been still for a moment.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    ProfileStore store;
    KeyMapFile keyMap(store, folder);
    for (auto _ : bench) {
        for (int entry = 1; entry <= kKeyEntries; ++entry) {
            benchmark::DoNotOptimize(keyMap.ReadKeyEntry("Q", entry));
        }
    }
}
BENCHMARK(KeyPress)->Arg(0)->Arg(5000)->Unit(benchmark::kMicrosecond);

// The lyrics box finds the words line a step highlights in the text of the longest roll.
void WordsLineLookup(benchmark::State& bench) {
    std::string text = "Title\r\n";
    for (int n = 0; n <= kLongestRoll; ++n) {
        text += "words of line " + std::to_string(n) + "\r\n";
    }
    const LyricsLines lines(text);
    const int line = static_cast<int>(bench.range(0));
    for (auto _ : bench) {
        benchmark::DoNotOptimize(lines.WordsLine(line));
    }
}
BENCHMARK(WordsLineLookup)->Arg(1)->Arg(32000);

// Keeps each run's time per iteration, in nanoseconds, by name.
class Collector final : public benchmark::ConsoleReporter {
  public:
    // Never in colour: a reporter of our own is not told of --benchmark_color, and the escapes
    // would hide the figures printed after the table from the lines scripts/bench keeps.
    Collector() : ConsoleReporter(OO_Tabular) {}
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
    for (const auto& [name, kind] : {std::pair{"shipped", kShippedMap}, {"full", kFullMap}}) {
        const std::string arg = "/" + std::to_string(kind);
        ok &= PrintFigure(std::string("clear-all-keys-") + name, ns["ClearAllKeys" + arg] / 1e6,
                          "ms", "<=", 50);
        ok &= PrintFigure(std::string("restore-all-keys-") + name, ns["RestoreAllKeys" + arg] / 1e6,
                          "ms", "<=", 50);
    }
    PrintInfo("key-press-alone", ns["KeyPress/0"] / 1000, "us");
    PrintInfo("key-press-beside-5000-songs", ns["KeyPress/5000"] / 1000, "us");
    ok &= PrintFigure("key-press-ratio", ns["KeyPress/5000"] / ns["KeyPress/0"], "x", "<=", 1.2);
    PrintInfo("words-line-1", ns["WordsLineLookup/1"], "ns");
    PrintInfo("words-line-32000", ns["WordsLineLookup/32000"], "ns");
    ok &= PrintFigure("words-line-ratio", ns["WordsLineLookup/32000"] / ns["WordsLineLookup/1"],
                      "x", "<=", 1.2);
    std::filesystem::remove_all(std::filesystem::temp_directory_path() / "rollavox-bench");
    return ok ? 0 : 1;
}
