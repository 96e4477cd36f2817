// How close to the ideal schedule the step clock hands notes to the backend, through the real
// Qt event loop and precise timers: p50, p99 and max of (time handed over - (start + n x
// interval)), and the error of the last step, which shows any drift.
#include <QCoreApplication>
#include <algorithm>
#include <vector>

#include "Figures.h"
#include "HeadlessPlayer.h"
#include "RollFiles.h"
#include "sound/RecordingMidiBackend.h"
#include "sound/RecordingToneOut.h"

namespace rollavox::bench {
namespace {

constexpr int kIntervalMs = 20;

}  // namespace
}  // namespace rollavox::bench

int main(int argc, char** argv) {
    using namespace rollavox;
    using namespace rollavox::bench;
    QCoreApplication app(argc, argv);
    const int steps = argc > 1 ? std::atoi(argv[1]) : 10000;
    const TempRoll rollFile("rollavox-onset", steps, 1, kIntervalMs);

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

    backend.ClearEvents();
    const Nanoseconds start = time.Now();
    player.PlayClicked();
    app.exec();

    std::vector<double> errors;
    int step = 0;
    for (const auto& event : backend.events()) {
        if (event.kind == RecordingMidiBackend::Kind::Short && event.bytes[0] == 0x90) {
            ++step;
            const Nanoseconds ideal = start + step * std::chrono::milliseconds(kIntervalMs);
            errors.push_back(std::chrono::duration<double, std::milli>(event.time - ideal).count());
        }
    }
    if (errors.empty()) {
        std::printf("onset: no notes were played\n");
        return 1;
    }
    PrintInfo("onset-steps", static_cast<double>(errors.size()), "steps");
    PrintInfo("onset-p50", Percentile(errors, 0.5), "ms");
    bool ok = PrintFigure("onset-p99", Percentile(errors, 0.99), "ms", "<=", 1);
    PrintInfo("onset-max", *std::max_element(errors.begin(), errors.end()), "ms");
    ok &= PrintFigure("onset-last-step", std::abs(errors.back()), "ms", "<=", 1);
    return ok ? 0 : 1;
}
