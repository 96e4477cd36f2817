#pragma once

#include <array>
#include <string>

#include "keymap/KeyMapFile.h"

namespace rollavox {

// What the key map editor asks of its window.
class KeyMapEditorView {
  public:
    virtual ~KeyMapEditorView() = default;
    // Replaces the entry list with these lines and leaves no line selected.
    virtual void ShowEntryLines(const std::array<std::string, kKeyEntries>& lines) = 0;
    virtual void ClearEntryLines() = 0;
    // Selects a line without reporting it back as a click.
    virtual void SelectEntryLine(int line) = 0;
    virtual void ShowSelectionCaption(const std::string& caption) = 0;
    // A line that tells of a change the file refused; empty text takes it away.
    virtual void ShowNotice(const std::string& text) = 0;
    virtual void FocusWindow() = 0;
    virtual void FocusEntryList() = 0;
    virtual void HideEditor() = 0;
};

}  // namespace rollavox
