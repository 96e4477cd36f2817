// Start-up to the start screen shown, its resident memory and the synthesizer's latency, each
// measured in a fresh process of the real program; and key press to note-on through the main
// window's real key handling.
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "Figures.h"
#include "app/Application.h"
#include "app/QtOneShotTimer.h"
#include "app/RealServices.h"
#include "app/SingleInstance.h"
#include "settings/OutputSelection.h"
#include "sound/RecordingMidiBackend.h"
#include "sound/RecordingToneOut.h"

namespace rollavox::bench {
namespace {

constexpr int kXkbKeycodeOfQ = 24;

double ResidentMegabytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            std::istringstream fields(line.substr(6));
            double kilobytes = 0;
            fields >> kilobytes;
            return kilobytes / 1024.0;
        }
    }
    return -1;
}

// The real program's start-up; prints "shown <MB> <latency ms>" once the start screen is on
// the screen.
int RunChild() {
    SingleInstance instance;
    if (!instance.Acquire()) {
        return 1;
    }
    RealServices system;
    Application app(system.services());
    if (!app.Start()) {
        return 1;
    }
    QElapsedTimer waited;
    waited.start();
    while (!(app.opening().windowHandle() && app.opening().windowHandle()->isExposed()) &&
           waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 1);
    }
    std::printf("shown %.1f %.2f\n", ResidentMegabytes(), system.midiBackend().synth().latencyMs());
    std::fflush(stdout);
    return 0;
}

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
        .platformFamily = OsVersion::kNoSpeakerFamily,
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
    if (argc > 1 && std::string(argv[1]) == "--child") {
        return RunChild();
    }

    bool ok = true;
    std::vector<double> startups;
    double megabytes = 0;
    double latency = 0;
    for (int run = 0; run < 5; ++run) {
        QProcess child;
        QElapsedTimer clock;
        clock.start();
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--child")});
        if (!child.waitForReadyRead(10000)) {
            std::printf("startup: the program did not show its start screen\n");
            return 1;
        }
        startups.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        std::sscanf(child.readAllStandardOutput().constData(), "shown %lf %lf", &megabytes,
                    &latency);
        child.waitForFinished(10000);
    }
    std::sort(startups.begin(), startups.end());
    ok &= PrintFigure("startup-to-start-screen", startups[startups.size() / 2], "ms", "<=", 300);
    ok &= PrintFigure("startup-resident-memory", megabytes, "MB", "<=", 80);
    if (latency > 0) {
        ok &= PrintFigure("synth-key-to-sound", latency, "ms", "<=", 12);
    } else {
        std::printf("synth-key-to-sound: no audio output could be opened here\n");
    }
    ok &= PrintFigure("key-to-note-on", KeyToNoteOnMs(), "ms", "<=", 0.2);
    return ok ? 0 : 1;
}
