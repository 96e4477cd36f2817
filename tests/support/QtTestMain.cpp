#include <gmock/gmock.h>

#include <QApplication>

// Every test program with windows: one application object for the whole run, which like the
// program's own does not quit when its last window closes. Headless unless the caller names a
// platform (a screen size, say): test discovery runs without a display.
int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleMock(&argc, argv);
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    return RUN_ALL_TESTS();
}
