// Start-up to the start screen shown, its resident memory and the synthesizer's latency, each
// measured in a fresh process of the real program; a real key press to its note heard; and key
// press to note-on through the main window's real key handling.
#include <QApplication>
#include <QKeyEvent>
#include <algorithm>
#include <fstream>

#include "Figures.h"
#include "KeyToSound.h"
#include "RealProgramRuns.h"
#include "app/Application.h"
#include "app/QtOneShotTimer.h"
#include "settings/OutputSelection.h"
#include "sound/RecordingMidiBackend.h"
#include "sound/RecordingToneOut.h"

namespace rollavox::bench {
namespace {

constexpr int kXkbKeycodeOfQ = 24;

class SilentDialogs final : public Dialogs {
  public:
    bool AskYesNo(const std::string&) override { return false; }
    void ShowMessage(const std::string&, const std::string&) override {}
};

// From the key event reaching the main window to the last note of an eight-note chord handed
// to the backend; the median of many presses.
double KeyToNoteOnMs() {
    const auto folder = std::filesystem::temp_directory_path() / "rollavox-keys-bench";
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "KeyMap.ini", std::ios::binary)
        << "[Q]\r\n1=48\r\n2=52\r\n3=55\r\n4=60\r\n5=64\r\n6=67\r\n7=72\r\n8=76\r\n";
    SteadyClock time;
    QtTimerFactory timers(time);
    RecordingMidiBackend backend(&time);
    RecordingToneOut tone;
    SilentDialogs dialogs;
    Application app(AppServices{
        .midiBackend = backend,
        .tone = tone,
        .platformFamily = [] { return OsVersion::kNoSpeakerFamily; },
        .files = {.shipped = folder,
                  .shippedSongs = folder,
                  .songFolder = {},
                  .keyMapFolder = folder,
                  .keyMapReadOnly = false},
        .dialogs = dialogs,
        .clock = time,
        .timers = timers,
        .startSoundSettings = [] { return false; },
        .startVolumeControl = [] { return false; },
        .openTextFile = [](const std::filesystem::path&) { return false; },
        .synthLatencyMs = {},
        .chooseRoll = [](const std::filesystem::path&) { return std::string(); },
    });
    app.Start();
    emit app.opening().startClicked();
    app.piano().show();
    QCoreApplication::processEvents();
    QWidget* target = app.piano().focusWidget() ? app.piano().focusWidget() : &app.piano();

    std::vector<double> latencies;
    for (int press = 0; press < 2000; ++press) {
        backend.ClearEvents();
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Q, Qt::NoModifier, kXkbKeycodeOfQ, 0, 0, "q");
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Q, Qt::NoModifier, kXkbKeycodeOfQ, 0, 0, "q");
        const Nanoseconds start = time.Now();
        QCoreApplication::sendEvent(target, &down);
        Nanoseconds last{0};
        int notes = 0;
        for (const auto& event : backend.events()) {
            if (event.kind == RecordingMidiBackend::Kind::Short &&
                (event.bytes[0] & 0xF0) == 0x90) {
                last = event.time;
                ++notes;
            }
        }
        QCoreApplication::sendEvent(target, &up);
        if (notes == 8) {
            latencies.push_back(std::chrono::duration<double, std::milli>(last - start).count());
        }
    }
    std::filesystem::remove_all(folder);
    if (latencies.empty()) {
        return -1;
    }
    std::sort(latencies.begin(), latencies.end());
    PrintInfo("key-to-note-on-p99", latencies[latencies.size() * 99 / 100], "ms");
    return latencies[latencies.size() / 2];
}

}  // namespace
}  // namespace rollavox::bench

int main(int argc, char** argv) {
    using namespace rollavox::bench;
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    const std::string program =
        (QCoreApplication::applicationDirPath() + "/rollavox").toStdString();
    const std::string song =
        (QCoreApplication::applicationDirPath() + "/AmazingGrace.rvx").toStdString();
    // Only the key-to-sound figure when asked for: the others take minutes.
    if (argc > 1 && std::string(argv[1]) == "--key-to-sound") {
        return KeyToSoundFigures(program, song) ? 0 : 1;
    }
    bool ok = RealProgramFigures(program, song);
    ok &= KeyToSoundFigures(program, song);
    ok &= PrintFigure("key-to-note-on", KeyToNoteOnMs(), "ms", "<=", 0.2);
    return ok ? 0 : 1;
}
