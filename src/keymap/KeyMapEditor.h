#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "keymap/KeyMapEditorView.h"
#include "keymap/KeyMapFile.h"
#include "playback/NoteVoice.h"

namespace rollavox {

inline constexpr std::string_view kIdleSelectionCaption = "Select  Key For Programming";
inline constexpr std::string_view kSelectedKeyCaption = "Selected Key:   ";
inline constexpr std::string_view kNotSavedNotice =
    "This change was not saved: KeyMap.ini cannot be written.";

struct KeyMapEditorParts {
    KeyMapFile& keyMap;
    NoteVoice& voice;  // lights the editor's own piano
    KeyMapEditorView& view;
    // Where "ReadMe.txt" lies, which Help shows.
    std::filesystem::path readMeFolder;
    // Shows a text file in the desktop's text viewer.
    std::function<void(const std::filesystem::path&)> openTextFile;
};

// The key map editor: a computer key chosen by its button, then each on-screen note stored in
// the entry under the cursor, which moves on to the next. Every change goes to the file at once;
// when the file refuses one, the list keeps showing what the file holds and a notice says so
// until a change is saved again.
class KeyMapEditor {
  public:
    explicit KeyMapEditor(KeyMapEditorParts parts);

    // A key button was clicked; code 0 does nothing.
    void SelectKey(int code);
    void EntryLineClicked(int line);
    void PianoKeyDown(int keyIndex);
    void PianoKeyUp(int keyIndex);
    void ClearEntry();
    void ClearAllThisKey();
    void ClearAllKeys();
    void RestoreDefault();
    void Help();
    void ExitKeyMap();

    bool programming() const { return programming_; }
    int selectedKey() const { return selectedKey_; }
    int lastSelectedKey() const { return lastSelectedKey_; }
    // 0..7: the entry the next note goes to.
    int currentEntry() const { return currentEntry_; }

  private:
    void FillEntryList(const std::string& name);
    void SelectLine(int line);
    void ShowSaved(bool saved);

    KeyMapEditorParts parts_;
    bool programming_ = false;
    int selectedKey_ = 0;
    int lastSelectedKey_ = 0;
    int currentEntry_ = 0;
};

}  // namespace rollavox
