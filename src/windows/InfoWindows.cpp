/*
 * Keeps at most one window per page in a slot indexed by the page, building its text only when a
 * new window is made.
 */
#include "windows/InfoWindows.h"

#include "windows/SongCatalogue.h"
#include "windows/WindowFrame.h"

namespace rollavox {

InfoWindows::~InfoWindows() {
    // The windows are created without a parent, so they are deleted here; a slot whose window is
    // already gone holds null, and deleting null does nothing.
    for (const QPointer<InfoWindow>& window : windows_) {
        delete window.data();
    }
}

InfoWindow& InfoWindows::Show(InfoPage page, QWidget& owner) {
    QPointer<InfoWindow>& window = windows_[Index(page)];
    if (window.isNull()) {
        window = new InfoWindow(page, TextOf(page));
        window->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Done on every call, since an open window may now be asked for by another owner.
    KeepInFrontOf(*window, owner);
    ShowInFront(*window);
    return *window;
}

QString InfoWindows::TextOf(InfoPage page) const {
    QString stored = StoredInfoText(page);
    if (page != InfoPage::MoreSongs && page != InfoPage::OrderForm) {
        return stored;
    }
    // Calling an empty std::function would throw, so no library counts as no titles.
    const std::vector<std::string> titles = library_ ? library_() : std::vector<std::string>();
    const std::string kept = stored.toStdString();
    return QString::fromStdString(page == InfoPage::MoreSongs ? LayOutCatalogue(kept, titles)
                                                              : WithSongCount(kept, titles.size()));
}

}  // namespace rollavox
