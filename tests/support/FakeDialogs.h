#pragma once

#include <string>
#include <vector>

#include "settings/OutputSelection.h"

namespace rollavox::testing {

// Keeps the questions asked, each answered as the test set, and the messages shown, as
// "title|text" (the title is empty for the program's own).
class FakeDialogs final : public Dialogs {
  public:
    bool AskYesNo(const std::string& text) override {
        questions.push_back(text);
        return answerYes;
    }
    void ShowMessage(const std::string& text, const std::string& title) override {
        messages.push_back(title + "|" + text);
    }

    bool answerYes = false;
    std::vector<std::string> questions;
    std::vector<std::string> messages;
};

}  // namespace rollavox::testing
