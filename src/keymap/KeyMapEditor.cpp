/*
 * Takes a chosen computer key through its eight entries: a piano note sounds, is written to the
 * entry under the cursor, and the cursor moves on. A change runs in a fixed order: write to the
 * file, show or clear the notice, read the list back, then place the cursor, because refilling the
 * list drops its selection. A selected code of 0 means no key, and leaving the editor returns to
 * that state.
 */
#include "keymap/KeyMapEditor.h"

#include "keymap/KeyCodes.h"
#include "platform/FileExists.h"
#include "platform/FindFile.h"
#include "sound/KeyTables.h"

namespace rollavox {
namespace {
constexpr int kLastEntryLine = kKeyEntries - 1;
}  // namespace

KeyMapEditor::KeyMapEditor(KeyMapEditorParts parts) : parts_(std::move(parts)) {}

void KeyMapEditor::FillEntryList(const std::string& name) {
    parts_.view.ShowEntryLines(parts_.keyMap.FormatKeyEntries(name));
}

// A line selected in code counts as a click on it, so the cursor follows the selection.
void KeyMapEditor::SelectLine(int line) {
    parts_.view.SelectEntryLine(line);
    currentEntry_ = line;
}

void KeyMapEditor::ShowSaved(bool saved) {
    parts_.view.ShowNotice(saved ? std::string() : std::string(kNotSavedNotice));
}

// Leaves the notice alone, so a refusal shown by ClearAllKeys or RestoreDefault stays visible when
// they call this to refresh the list.
void KeyMapEditor::SelectKey(int code) {
    if (code == 0) {
        return;
    }
    programming_ = true;
    const std::string name = KeyCodeName(code);
    FillEntryList(name);
    selectedKey_ = code;
    lastSelectedKey_ = code;
    SelectLine(0);
    parts_.view.ShowSelectionCaption(std::string(kSelectedKeyCaption) + name);
    parts_.view.FocusWindow();
}

void KeyMapEditor::EntryLineClicked(int line) {
    currentEntry_ = line;
}

void KeyMapEditor::PianoKeyDown(int keyIndex) {
    const int note = KeyIndexToNote(keyIndex);
    parts_.voice.Start(note);
    if (!programming_) {
        return;
    }
    const std::string name = KeyCodeName(selectedKey_);
    ShowSaved(parts_.keyMap.WriteKeyEntry(name, currentEntry_ + 1, note));
    FillEntryList(name);
    // At the last entry no line is selected and the cursor stays: the next note overwrites it.
    if (currentEntry_ < kLastEntryLine) {
        SelectLine(currentEntry_ + 1);
    }
}

void KeyMapEditor::PianoKeyUp(int keyIndex) {
    parts_.voice.StopOnBothOutputs(KeyIndexToNote(keyIndex));
}

void KeyMapEditor::ClearEntry() {
    if (selectedKey_ == 0) {
        return;
    }
    const std::string name = KeyCodeName(selectedKey_);
    ShowSaved(parts_.keyMap.ClearKeyEntry(name, currentEntry_ + 1));
    FillEntryList(name);
    // Like a backspace: the cursor steps back, but not before entry 1.
    if (currentEntry_ <= 0) {
        SelectLine(0);
    } else {
        SelectLine(currentEntry_ - 1);
        parts_.view.FocusEntryList();
    }
}

void KeyMapEditor::ClearAllThisKey() {
    if (selectedKey_ == 0) {
        return;
    }
    const std::string name = KeyCodeName(selectedKey_);
    ShowSaved(parts_.keyMap.ClearKey(name));
    FillEntryList(name);
    SelectLine(0);
    parts_.view.FocusEntryList();
}

// Needs no selected key: the last code is then 0 and SelectKey returns at once, with the whole map
// cleared all the same.
void KeyMapEditor::ClearAllKeys() {
    ShowSaved(parts_.keyMap.ClearAllKeys());
    SelectKey(lastSelectedKey_);
}

void KeyMapEditor::RestoreDefault() {
    ShowSaved(parts_.keyMap.RestoreAllKeys());
    SelectKey(lastSelectedKey_);
}

void KeyMapEditor::Help() {
    const std::filesystem::path readMe = FindFileIgnoringCase(parts_.readMeFolder, "ReadMe.txt");
    if (FileExists(readMe) && parts_.openTextFile) {
        parts_.openTextFile(readMe);
    }
}

// The cursor and the lit keys are left as they are.
void KeyMapEditor::ExitKeyMap() {
    parts_.view.HideEditor();
    parts_.view.ClearEntryLines();
    selectedKey_ = 0;
    lastSelectedKey_ = 0;
    parts_.view.ShowSelectionCaption(std::string(kIdleSelectionCaption));
    parts_.view.ShowNotice({});
    programming_ = false;
}

}  // namespace rollavox
