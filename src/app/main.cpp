#include <QApplication>
#include <filesystem>
#include <iostream>

#include "app/Application.h"
#include "app/CommandLine.h"
#include "app/RealServices.h"
#include "app/SingleInstance.h"
#include "app/TerminationSignals.h"
#include "app/UserFolders.h"

// The entry only starts the window system; the application's start-up does the rest. What the
// command line asks without a window runs before any window system is touched, so it needs no
// display.
int main(int argc, char* argv[]) {
    const auto command = rollavox::ParseCommandLine({argv + 1, argv + argc});
    if (const auto status = rollavox::RunWithoutWindows(command, rollavox::UserSongFolder(),
                                                        std::cout, std::cerr)) {
        return *status;
    }
    QApplication qtApp(argc, argv);
    qtApp.setApplicationName(QStringLiteral("Rollavox"));
    qtApp.setQuitOnLastWindowClosed(false);
    // Caught before the lock is taken, so that no signal can leave the lock behind.
    rollavox::TerminationSignals endSignals;

    rollavox::InstanceRequest request{.song = std::nullopt, .makeSong = command.makeSong};
    if (!command.song.empty()) {
        // The running copy may have another current folder.
        std::error_code error;
        request.song = std::filesystem::absolute(command.song, error);
    }
    rollavox::SingleInstance instance;
    if (!instance.Acquire()) {
        // Another copy runs: it comes forward, with the song or the Song Maker if one was asked
        // for, and this one ends silently even when that copy does not answer.
        instance.HandOver(request);
        return 0;
    }
    rollavox::RealServices system;
    const auto silenced = endSignals.SilenceOnArrival(system.tone());
    rollavox::AppServices services = system.services();
    services.resetSettings = command.resetSettings;
    rollavox::Application app(std::move(services));
    app.EndOn(endSignals);
    app.StartShowingFirst();
    if (request.song) {
        app.OpenSong(*request.song);
    }
    if (command.makeSong) {
        app.ShowSongMaker();
    }
    QObject::connect(&instance, &rollavox::SingleInstance::requested,
                     [&app](const rollavox::InstanceRequest& later) {
                         if (later.song) {
                             app.OpenSong(*later.song);
                         } else if (later.makeSong) {
                             app.ShowSongMaker();
                         } else {
                             app.BringToFront();
                         }
                     });
    return qtApp.exec();
}
