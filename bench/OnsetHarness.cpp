// How close to the ideal schedule the step clock hands notes to the backend, through the real
// Qt event loop and precise timers: p50, p99 and max of (time handed over - (start + n x
// interval)), and the error of the last step, which shows any drift.
#include <QCoreApplication>
#include <algorithm>
#include <vector>

#include "Figures.h"
#include "RollFiles.h"
#include "app/QtOneShotTimer.h"
#include "playback/SongPlayer.h"
#include "sound/RecordingMidiBackend.h"
#include "sound/RecordingToneOut.h"
#include "support/FakeViews.h"

namespace rollavox::bench {
namespace {

constexpr int kIntervalMs = 20;

double Percentile(std::vector<double> values, double fraction) {
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// The labels of the main window; the harness ends when the song has, leaving only OPEN enabled.
class EndOfSong final : public TransportLabelsView, public TranspositionBar {
  public:
    void ShowEnabledLabels(const TransportLabelStates& states) override {
        if (playing_ && states == EnabledLabels(TransportSituation::Idle)) {
            QCoreApplication::quit();
        }
        playing_ = states == EnabledLabels(TransportSituation::Playing);
    }
    void ClearTransposition() override {}

  private:
    bool playing_ = false;
};

}  // namespace
}  // namespace rollavox::bench

int main(int argc, char** argv) {
    using namespace rollavox;
    using namespace rollavox::bench;
    QCoreApplication app(argc, argv);
    const int steps = argc > 1 ? std::atoi(argv[1]) : 10000;
    const auto folder = std::filesystem::temp_directory_path() / "rollavox-onset";
    std::filesystem::create_directories(folder);
    WriteRoll(folder / "onset.rvx", steps, 1, kIntervalMs);

    SteadyClock time;
    ProfileStore store;
    SongRoll roll(store, folder / "onset.rvx");
    PlaybackState state;
    RecordingMidiBackend backend(&time);
    MidiOut midi(backend);
    midi.OpenMidiPort(kBuiltInSynthDevice);
    RecordingToneOut tone;
    QtOneShotTimer stepTimer(time);
    QtOneShotTimer tailTimer(time);
    QtOneShotTimer resumeTimer(time);
    testing::FakeLyricsView lyrics;
    testing::FakeKeyLights keys;
    EndOfSong labels;
    OsVersion os;
    SongPlayer player(SongPlayerParts{roll, state, midi, tone, time, lyrics, keys, labels, labels,
                                      os, [] { QCoreApplication::processEvents(); }},
                      SongPlayerTimers{stepTimer, tailTimer, resumeTimer});
    player.RollOpened();
    roll.SongLength();  // parsed once, as opening the roll does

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
    std::filesystem::remove_all(folder);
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
