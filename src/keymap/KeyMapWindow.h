#pragma once

#include <QWidget>
#include <array>
#include <filesystem>

#include "keymap/KeyMapEditor.h"
#include "keymap/KeyMapLayout.h"
#include "keymap/KeyboardInstrument.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace rollavox {

class OnScreenKeyboard;
class RowHeightDelegate;

struct KeyMapWindowParts {
    KeyMapFile& keyMap;
    HeldKeys& heldKeys;  // shared with the main window
    MidiOut& midi;
    ToneOut& tone;
    const PlaybackState& state;
    // Where "ReadMe.txt" lies, which Help shows.
    std::filesystem::path readMeFolder;
};

// The key map editor: a picture of the computer keyboard as buttons, the selected key's eight
// entries, the command buttons and a piano, full screen on black. Computer keys play their
// chords here as in the main window; only the buttons select a key. It lays itself out once,
// at its first showing, and hides rather than closes.
class KeyMapWindow final : public QWidget, private KeyMapEditorView {
    Q_OBJECT

  public:
    explicit KeyMapWindow(KeyMapWindowParts parts, QWidget* parent = nullptr);

    // Shows the editor over everything and makes it the active window.
    void ShowEditor();

    const KeyMapEditor& editor() const { return editor_; }
    // The button of a key code; nullptr for a key without one.
    QPushButton* keyButton(int code) const;
    QPushButton& commandButton(EditorCommand command) const;
    QLabel& selection() const { return *selection_; }
    QLabel& notice() const { return *notice_; }
    QListWidget& toneList() const { return *toneList_; }
    OnScreenKeyboard& keys() const { return *keys_; }

  signals:
    // Help found the ReadMe beside the program: show it in the desktop's text viewer.
    void openTextFile(const QString& path);

  protected:
    void showEvent(QShowEvent* event) override;
    // A close from the window manager leaves the editor as "Exit Key Map" does.
    void closeEvent(QCloseEvent* event) override;

  private:
    void ShowEntryLines(const std::array<std::string, kKeyEntries>& lines) override;
    void ClearEntryLines() override;
    void SelectEntryLine(int line) override;
    void ShowSelectionCaption(const std::string& caption) override;
    void ShowNotice(const std::string& text) override;
    void FocusWindow() override;
    void FocusEntryList() override;
    void HideEditor() override;

    void CreateControls();
    void LayOut(QSize screenSize);

    OnScreenKeyboard* keys_;
    // The editor's piano and the computer keys played here sound through it.
    NoteVoice voice_;
    KeyMapEditor editor_;
    KeyboardInstrument instrument_;
    std::array<QPushButton*, kHighestKeyCode + 1> keyButtons_{};  // by key code
    std::array<QPushButton*, kEditorCommandCount> commands_{};
    QLabel* selection_ = nullptr;
    QLabel* notice_ = nullptr;
    QListWidget* toneList_ = nullptr;
    RowHeightDelegate* rowHeight_ = nullptr;
    bool laidOut_ = false;
};

}  // namespace rollavox
