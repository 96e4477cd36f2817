#include "RealProgramRuns.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <vector>

#include "Figures.h"
#include "ProcessFigures.h"
#include "ProgramWindow.h"

namespace rollavox::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kRuns = 3;
constexpr auto kMemoryTime = std::chrono::seconds(5);
// Idle once the start screen's trail of cursors is complete (48 x factor ticks of 200 ms:
// 21.6 s on a 1920 x 1080 screen). The main window is then idle with its synthesizer's output
// asleep (ten seconds after the last note). The start screen is not: its intro tune plays over
// and over, so its figure holds the tune's sound; the window thread's own share is printed
// beside it.
constexpr auto kIdleFrom = std::chrono::seconds(22);
constexpr auto kIdleSpan = std::chrono::seconds(10);

struct SoundFont {
    const char* name;
    std::filesystem::path path;
};

struct RunFigures {
    double windowMs = 0;
    MemoryFigures memory;
    double idleCpuPercent = 0;
    double idleWindowThreadCpuPercent = 0;
};

// One run: the window, the memory at five seconds, the CPU over ten seconds once it is idle.
std::optional<RunFigures> Run(const std::vector<std::string>& argv,
                              const std::vector<std::string>& environment) {
    const auto start = Clock::now();
    const auto started = StartAndWaitForWindow(argv, environment);
    if (!started) {
        return std::nullopt;
    }
    std::this_thread::sleep_until(start + kMemoryTime);
    RunFigures figures{.windowMs = started->windowMs, .memory = MemoryOf(started->pid)};
    std::this_thread::sleep_until(start + kIdleFrom);
    const double cpuBefore = CpuSecondsOf(started->pid);
    const double windowCpuBefore = WindowThreadCpuSecondsOf(started->pid);
    std::this_thread::sleep_for(kIdleSpan);
    const double span = std::chrono::duration<double>(kIdleSpan).count();
    figures.idleCpuPercent = 100.0 * (CpuSecondsOf(started->pid) - cpuBefore) / span;
    figures.idleWindowThreadCpuPercent =
        100.0 * (WindowThreadCpuSecondsOf(started->pid) - windowCpuBefore) / span;
    EndProgram(started->pid);
    return figures;
}

std::vector<RunFigures> Runs(const std::vector<std::string>& argv,
                             const std::vector<std::string>& environment) {
    std::vector<RunFigures> runs;
    for (int run = 0; run < kRuns; ++run) {
        if (auto figures = Run(argv, environment)) {
            runs.push_back(*figures);
        }
    }
    return runs;
}

template <typename Field>
double MedianOf(const std::vector<RunFigures>& runs, Field field) {
    std::vector<double> values;
    values.reserve(runs.size());
    for (const RunFigures& run : runs) {
        values.push_back(field(run));
    }
    return Median(values);
}

}  // namespace

bool RealProgramFigures(const std::string& program, const std::string& song) {
    const char* large = std::getenv("ROLLAVOX_BENCH_LARGE_SOUNDFONT");
    const SoundFont fonts[] = {
        {"TimGM6mb", "/usr/share/sounds/sf2/TimGM6mb.sf2"},
        {"FluidR3", large != nullptr ? large : "/usr/share/sounds/sf2/FluidR3_GM.sf2"},
    };
    // Nothing the user set on this machine is read or changed.
    const auto home = std::filesystem::temp_directory_path() / "rollavox-startup-bench";
    std::filesystem::create_directories(home);
    bool ok = true;
    for (const SoundFont& font : fonts) {
        if (!std::filesystem::is_regular_file(font.path)) {
            std::printf("startup-%s: no SoundFont at %s\n", font.name, font.path.c_str());
            continue;
        }
        const std::vector<std::string> environment{
            "ROLLAVOX_SOUNDFONT=" + font.path.string(),
            "XDG_CONFIG_HOME=" + home.string(),
            "XDG_DATA_HOME=" + home.string(),
        };
        const std::string name(font.name);
        const auto atStart = Runs({program}, environment);
        if (atStart.empty()) {
            std::printf("startup-%s: the program showed no window\n", font.name);
            ok = false;
            continue;
        }
        ok &= PrintFigure("startup-to-window-" + name,
                          MedianOf(atStart, [](const RunFigures& r) { return r.windowMs; }), "ms",
                          "<=", 150);
        ok &=
            PrintFigure("resident-memory-" + name,
                        MedianOf(atStart, [](const RunFigures& r) { return r.memory.residentMb; }),
                        "MB", "<=", 60);
        PrintInfo("proportional-memory-" + name,
                  MedianOf(atStart, [](const RunFigures& r) { return r.memory.proportionalMb; }),
                  "MB");
        ok &= PrintFigure("idle-cpu-start-screen-" + name,
                          MedianOf(atStart, [](const RunFigures& r) { return r.idleCpuPercent; }),
                          "%", "<=", 1.5);
        PrintInfo(
            "idle-cpu-start-screen-window-thread-" + name,
            MedianOf(atStart, [](const RunFigures& r) { return r.idleWindowThreadCpuPercent; }),
            "%");
        // A song named at the start opens in the main window, as START and OPEN would. Idle
        // does not depend on the SoundFont: measured once.
        const auto atMain =
            &font == &fonts[0] ? Runs({program, song}, environment) : std::vector<RunFigures>{};
        if (!atMain.empty()) {
            ok &=
                PrintFigure("idle-cpu-main-window",
                            MedianOf(atMain, [](const RunFigures& r) { return r.idleCpuPercent; }),
                            "%", "<=", 1.5);
        }
    }
    std::filesystem::remove_all(home);
    return ok;
}

}  // namespace rollavox::bench
