#include <QApplication>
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

    rollavox::SingleInstance instance;
    if (!instance.Acquire()) {
        return 0;  // another copy runs: end at once, silently
    }
    rollavox::RealServices system;
    const auto silenced = endSignals.SilenceOnArrival(system.tone());
    rollavox::AppServices services = system.services();
    services.resetSettings = command.resetSettings;
    rollavox::Application app(std::move(services));
    app.EndOn(endSignals);
    if (!app.Start()) {
        return app.exitCode();
    }
    return qtApp.exec();
}
