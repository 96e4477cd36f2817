#pragma once

#include <QPointer>
#include <array>

#include "windows/InfoWindow.h"

namespace rollavox {

// The information windows of the whole program, shown modeless from wherever they are asked
// for, in front of the window that asked. Each is made when shown and deleted when closed;
// showing one that is open brings it forward.
class InfoWindows {
  public:
    InfoWindows() = default;
    ~InfoWindows();
    InfoWindows(const InfoWindows&) = delete;
    InfoWindows& operator=(const InfoWindows&) = delete;

    InfoWindow& Show(InfoPage page, QWidget& owner);
    // The page's window while it is open, else null.
    InfoWindow* open(InfoPage page) const { return windows_[Index(page)].data(); }

  private:
    static std::size_t Index(InfoPage page) { return static_cast<std::size_t>(page); }

    std::array<QPointer<InfoWindow>, 4> windows_;
};

}  // namespace rollavox
