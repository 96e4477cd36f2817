#pragma once

#include <QWidget>

#include "settings/OutputSelection.h"

namespace rollavox {

// Modal message boxes titled "Rollavox", with no icon, in front of the window the user is in.
class QtDialogs final : public Dialogs {
  public:
    bool AskYesNo(const std::string& text) override;
    void ShowMessage(const std::string& text, const std::string& title = {}) override;
};

}  // namespace rollavox
