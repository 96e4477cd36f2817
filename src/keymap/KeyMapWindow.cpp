/*
 * Shows the key map editor full screen and joins its widgets to the editor logic in both
 * directions. Clicks on the key buttons, the commands, the list and the piano call the editor,
 * which answers through the view methods at the end. Those that change the list block its signals,
 * so the editor's own changes are not taken for clicks. The widgets are created once, with
 * captions from the design layout, and get their places at the first showing, from the real screen
 * size.
 */
#include "keymap/KeyMapWindow.h"

#include <QCloseEvent>
#include <QLabel>
#include <QListWidget>
#include <QScreen>
#include <QSignalBlocker>

#include "keymap/CaptionButton.h"
#include "keymap/KeyPreview.h"
#include "keymap/RowHeightDelegate.h"
#include "windows/ClassicLook.h"
#include "windows/OnScreenKeyboard.h"
#include "windows/WidgetPlace.h"
#include "windows/WindowFrame.h"

namespace rollavox {
namespace {

using EditorStep = void (KeyMapEditor::*)();

struct CommandSpec {
    const char* objectName;
    EditorStep step;
};

// By EditorCommand.
constexpr std::array<CommandSpec, kEditorCommandCount> kCommandSpecs = {{
    {"CloseBut", &KeyMapEditor::ExitKeyMap},
    {"Restore", &KeyMapEditor::RestoreDefault},
    {"ReadMe", &KeyMapEditor::Help},
    {"Wipe", &KeyMapEditor::ClearAllKeys},
    {"ClearAll", &KeyMapEditor::ClearAllThisKey},
    {"ClearSelection", &KeyMapEditor::ClearEntry},
}};

constexpr int kEntryLines = kKeyEntries;

QString FromText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The place is already scaled to the screen, so its twips need just the step to pixels, and the
// font size is used as it stands.
void Place(QWidget& widget, const EditorControlPlace& place) {
    SetPlace(widget, TwipsToPixels(place.twips));
    SetPixelFont(widget, place.face == CaptionFace::Serif ? Face::Serif : Face::Sans,
                 place.fontPixels, {});
}

void SetButtonFace(QWidget& button, QRgb face) {
    QPalette colors = button.palette();
    colors.setColor(QPalette::Button, QColor(face));
    colors.setColor(QPalette::ButtonText, QColor(kBlack));
    button.setPalette(colors);
}

}  // namespace

// Members are initialized in the order of their declaration, which has to agree with this list:
// voice_ dereferences keys_, and editor_ and instrument_ are handed voice_. Through that one
// voice, notes clicked on the piano and notes played on computer keys share the same on-screen
// keys.
KeyMapWindow::KeyMapWindow(KeyMapWindowParts parts, QWidget* parent)
    : QWidget(parent, FullScreenChildWindowFlags()),
      keys_(new OnScreenKeyboard(*this)),
      voice_(parts.midi, parts.tone, parts.state, *keys_),
      editor_(KeyMapEditorParts{parts.keyMap, voice_, *this, parts.readMeFolder,
                                [this](const std::filesystem::path& path) {
                                    emit openTextFile(QString::fromStdString(path.string()));
                                }}),
      instrument_(parts.keyMap, parts.heldKeys, voice_) {
    setWindowTitle(QStringLiteral("Key Map"));
    setWindowState(Qt::WindowFullScreen);
    FillBackground(*this, kBlack);
    // Computer keys play here, and are released when the editor stops being active.
    new KeyPreview(*this, instrument_);
    connect(keys_, &OnScreenKeyboard::keyPressed, this,
            [this](int key) { editor_.PianoKeyDown(key); });
    connect(keys_, &OnScreenKeyboard::keyReleased, this,
            [this](int key) { editor_.PianoKeyUp(key); });
    CreateControls();
}

void KeyMapWindow::CreateControls() {
    // Just the captions and codes of this layout are used; LayOut sets the places later. The codes
    // and their order are the same for every screen size, so the design size serves here.
    const KeyMapGeometry design = LayOutKeyMapEditor(kDesignScreenWidth, kDesignScreenHeight);
    for (const KeyButtonPlace& place : design.keyButtons) {
        auto* button = new CaptionButton(FromText(place.control.caption), this);
        button->setObjectName(QStringLiteral("cmdKey%1").arg(place.code));
        SetButtonFace(*button, kWindowWhite);
        // The code is copied into the handler, because place belongs to a local layout that is
        // gone when the click comes.
        connect(button, &QPushButton::clicked, this,
                [this, code = place.code] { editor_.SelectKey(code); });
        // Stored by key code, so LayOut finds the button again from the code alone. Two keys with
        // one code would overwrite each other here.
        keyButtons_[place.code] = button;
    }

    for (int i = 0; i < kEditorCommandCount; ++i) {
        auto* button = new CaptionButton(FromText(design.commands[i].caption), this);
        button->setObjectName(QString::fromLatin1(kCommandSpecs[i].objectName));
        SetButtonFace(*button, kButtonFace);
        connect(button, &QPushButton::clicked, this,
                [this, step = kCommandSpecs[i].step] { (editor_.*step)(); });
        commands_[i] = button;
    }

    // Transparent: the red caption stands on the window's black.
    selection_ = new QLabel(FromText(kIdleSelectionCaption), this);
    selection_->setObjectName(QStringLiteral("Selection"));
    selection_->setTextFormat(Qt::PlainText);
    selection_->setAlignment(Qt::AlignCenter);
    SetTextColor(*selection_, kHoverRed);

    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("Notice"));
    notice_->setTextFormat(Qt::PlainText);
    notice_->setAlignment(Qt::AlignCenter);
    SetTextColor(*notice_, kHoverRed);
    notice_->hide();

    toneList_ = new QListWidget(this);
    toneList_->setObjectName(QStringLiteral("ToneList"));
    UseClassicTextColors(*toneList_);
    toneList_->setSelectionMode(QAbstractItemView::SingleSelection);
    rowHeight_ = new RowHeightDelegate(toneList_);
    toneList_->setItemDelegate(rowHeight_);
    // Reports selections made by mouse or keyboard. When the user takes the selection away, the
    // list of selected items is empty and the editor's cursor stays where it was.
    connect(toneList_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = toneList_->selectedItems();
        if (!selected.isEmpty()) {
            editor_.EntryLineClicked(toneList_->row(selected.front()));
        }
    });
}

// Codes outside 0..222 answer null and are not used as an index.
QPushButton* KeyMapWindow::keyButton(int code) const {
    return code >= 0 && code <= kHighestKeyCode ? keyButtons_[code] : nullptr;
}

QPushButton& KeyMapWindow::commandButton(EditorCommand command) const {
    return *commands_[static_cast<int>(command)];
}

void KeyMapWindow::ShowEditor() {
    ShowInFront(*this);
}

// Laid out once, before the first showing reaches the screen; later showings keep that layout.
void KeyMapWindow::showEvent(QShowEvent* event) {
    if (!laidOut_) {
        // Without a window manager the full-screen state alone leaves the window small.
        setGeometry(screen()->geometry());
        LayOut(screen()->size());
        laidOut_ = true;
    }
    QWidget::showEvent(event);
}

// Ignoring the event keeps Qt from closing the window itself. ExitKeyMap hides it through
// HideEditor and also resets the selected key, the list, the caption and the notice.
void KeyMapWindow::closeEvent(QCloseEvent* event) {
    event->ignore();
    editor_.ExitKeyMap();
}

void KeyMapWindow::LayOut(QSize screenSize) {
    const KeyMapGeometry g = LayOutKeyMapEditor(screenSize.width(), screenSize.height());
    for (const KeyButtonPlace& place : g.keyButtons) {
        Place(*keyButtons_[place.code], place.control);
    }
    for (int i = 0; i < kEditorCommandCount; ++i) {
        Place(*commands_[i], g.commands[i]);
    }
    Place(*selection_, g.selection);
    // Placed before the row height is derived from its height below. With 166 pixels and a frame
    // of 1, (166 - 2) / 8 gives rows of 20, and the remainder stays under the last line.
    Place(*toneList_, g.toneList);
    Place(*notice_, g.notice);
    // The list is as high as its eight lines.
    rowHeight_->SetRowHeight((toneList_->height() - 2 * toneList_->frameWidth()) / kEntryLines);
    keys_->Place(g.keyboard);
}

void KeyMapWindow::ShowEntryLines(const std::array<std::string, kKeyEntries>& lines) {
    // Stops the signals of the list widget alone; its model is a separate object and still tells
    // the view to redraw.
    const QSignalBlocker quiet(toneList_);
    toneList_->clear();
    for (const std::string& line : lines) {
        toneList_->addItem(QString::fromStdString(line));
    }
    toneList_->setCurrentRow(-1);
}

void KeyMapWindow::ClearEntryLines() {
    const QSignalBlocker quiet(toneList_);
    toneList_->clear();
}

void KeyMapWindow::SelectEntryLine(int line) {
    // The editor sets its cursor itself after this call, so the new selection must not come back
    // as a click.
    const QSignalBlocker quiet(toneList_);
    toneList_->setCurrentRow(line);
}

void KeyMapWindow::ShowSelectionCaption(const std::string& caption) {
    selection_->setText(QString::fromStdString(caption));
}

void KeyMapWindow::ShowNotice(const std::string& text) {
    notice_->setText(QString::fromStdString(text));
    notice_->setVisible(!text.empty());
}

void KeyMapWindow::FocusWindow() {
    // Takes the focus from the button just clicked, so that a following Space does not press that
    // button again.
    activateWindow();
    setFocus();
}

void KeyMapWindow::FocusEntryList() {
    toneList_->setFocus();
}

// Hiding sends no close event, so closeEvent does not call the editor a second time.
void KeyMapWindow::HideEditor() {
    hide();
}

}  // namespace rollavox
