// Whether a song keeps its time on a loaded machine: a song played through the real step clock,
// Qt's event loop and precise timers while two busy processes compete for the processors. It
// prints the steps that never sounded and how far the song's end is from its ideal time.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <cmath>
#include <vector>

#include "Figures.h"
#include "HeadlessPlayer.h"
#include "RollFiles.h"
#include "sound/RecordingMidiBackend.h"
#include "sound/RecordingToneOut.h"

namespace rollavox::bench {
namespace {

constexpr int kIntervalMs = 20;
constexpr int kBusyProcesses = 2;

// Processes that spin until they are killed.
std::vector<pid_t> StartBusyProcesses() {
    std::vector<pid_t> busy;
    for (int n = 0; n < kBusyProcesses; ++n) {
        const pid_t child = ::fork();
        if (child == 0) {
            volatile unsigned long spin = 0;
            for (;;) {
                spin = spin + 1;
            }
        }
        if (child > 0) {
            busy.push_back(child);
        }
    }
    return busy;
}

void StopBusyProcesses(const std::vector<pid_t>& busy) {
    for (const pid_t child : busy) {
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
    }
}

}  // namespace
}  // namespace rollavox::bench

int main(int argc, char** argv) {
    using namespace rollavox;
    using namespace rollavox::bench;
    QCoreApplication app(argc, argv);
    const int steps = std::clamp(argc > 1 ? std::atoi(argv[1]) : 1000, 1, 32767);
    const TempRoll rollFile("rollavox-load", steps, 1, kIntervalMs);

    SteadyClock time;
    ProfileStore store;
    SongRoll roll(store, rollFile.file());
    PlaybackState state;
    RecordingMidiBackend backend(&time);
    MidiOut midi(backend);
    midi.OpenMidiPort(kBuiltInSynthDevice);
    RecordingToneOut tone;
    HeadlessPlayer headless(roll, state, midi, tone, time);
    SongPlayer& player = headless.player;

    const std::vector<pid_t> busy = StartBusyProcesses();
    backend.ClearEvents();
    const Nanoseconds start = time.Now();
    player.PlayClicked();
    app.exec();
    StopBusyProcesses(busy);

    // One note a step: every step that sounded started one.
    std::vector<Nanoseconds> onsets;
    for (const auto& event : backend.events()) {
        if (event.kind == RecordingMidiBackend::Kind::Short && event.bytes[0] == 0x90) {
            onsets.push_back(event.time);
        }
    }
    const auto sounded = static_cast<int>(onsets.size());
    const auto ms = [](Nanoseconds span) {
        return std::chrono::duration<double, std::milli>(span).count();
    };
    const Nanoseconds interval = std::chrono::milliseconds(kIntervalMs);
    PrintInfo("load-busy-processes", kBusyProcesses, "processes");
    PrintInfo("load-steps", steps, "steps");
    bool ok = PrintFigure("load-steps-lost", steps - sounded, "steps", "<=", 0);
    if (!onsets.empty()) {
        PrintInfo("load-last-onset-error", ms(onsets.back() - (start + steps * interval)), "ms");
    }
    const double endError = ms(headless.labels.ended - (start + steps * interval));
    PrintInfo("load-song-end-error", endError, "ms");
    ok &= PrintFigure("load-song-end-error-abs", std::abs(endError), "ms", "<=", kIntervalMs);
    return ok ? 0 : 1;
}
