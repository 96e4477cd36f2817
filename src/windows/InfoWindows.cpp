#include "windows/InfoWindows.h"

namespace rollavox {

InfoWindows::~InfoWindows() {
    for (const QPointer<InfoWindow>& window : windows_) {
        delete window.data();
    }
}

InfoWindow& InfoWindows::Show(InfoPage page) {
    QPointer<InfoWindow>& window = windows_[Index(page)];
    if (window.isNull()) {
        window = new InfoWindow(page);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    window->show();
    window->raise();
    window->activateWindow();
    return *window;
}

}  // namespace rollavox
