#pragma once

#include <QPointer>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "windows/InfoWindow.h"

namespace rollavox {

// The titles of the songs the user has, in the order the catalogue lists them.
using SongLibraryTitles = std::function<std::vector<std::string>()>;

// The information windows of the whole program, shown modeless from wherever they are asked
// for, in front of the window that asked. Each is made when shown and deleted when closed;
// showing one that is open brings it forward. The catalogue lists the library as it is at its
// opening, and it and the order form count its songs.
class InfoWindows {
  public:
    explicit InfoWindows(SongLibraryTitles library = {}) : library_(std::move(library)) {}
    ~InfoWindows();
    InfoWindows(const InfoWindows&) = delete;
    InfoWindows& operator=(const InfoWindows&) = delete;

    InfoWindow& Show(InfoPage page, QWidget& owner);
    // The page's window while it is open, else null.
    InfoWindow* open(InfoPage page) const { return windows_[Index(page)].data(); }

  private:
    static std::size_t Index(InfoPage page) { return static_cast<std::size_t>(page); }
    QString TextOf(InfoPage page) const;

    SongLibraryTitles library_;
    std::array<QPointer<InfoWindow>, 4> windows_;
};

}  // namespace rollavox
