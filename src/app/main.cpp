#include <QApplication>

#include "app/Application.h"
#include "app/RealServices.h"
#include "app/SingleInstance.h"

// The entry only starts the window system; the application's start-up does the rest.
int main(int argc, char* argv[]) {
    QApplication qtApp(argc, argv);
    qtApp.setApplicationName(QStringLiteral("Rollavox"));
    qtApp.setQuitOnLastWindowClosed(false);

    rollavox::SingleInstance instance;
    if (!instance.Acquire()) {
        return 0;  // another copy runs: end at once, silently
    }
    rollavox::RealServices system;
    rollavox::Application app(system.services());
    if (!app.Start()) {
        return 0;
    }
    return qtApp.exec();
}
