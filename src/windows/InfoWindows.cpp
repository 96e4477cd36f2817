#include "windows/InfoWindows.h"

#include "windows/WindowFrame.h"

namespace rollavox {

InfoWindows::~InfoWindows() {
    for (const QPointer<InfoWindow>& window : windows_) {
        delete window.data();
    }
}

InfoWindow& InfoWindows::Show(InfoPage page, QWidget& owner) {
    QPointer<InfoWindow>& window = windows_[Index(page)];
    if (window.isNull()) {
        window = new InfoWindow(page);
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    KeepInFrontOf(*window, owner);
    ShowInFront(*window);
    return *window;
}

}  // namespace rollavox
