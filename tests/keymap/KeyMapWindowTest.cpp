/*
 * Drives a real key map editor window with mouse and key events, then compares its caption, list,
 * lights and notice, the text of KeyMap.ini, and the MIDI messages and tones recorded by the sound
 * rig. SetUp gives Q the notes 60 and 67 and leaves entry 2 empty, so gaps show up in lists and
 * chords. A key button has to be clicked before notes can be programmed; clicked piano keys then
 * fill the entry at the list's cursor. The window works on the fixture's held and state, so a test
 * can change or read them while the window is open.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <memory>

#include "keymap/KeyMapWindow.h"
#include "sound/KeyTables.h"
#include "support/SoundRig.h"
#include "support/TempFolder.h"
#include "windows/ClassicLook.h"
#include "windows/OnScreenKeyboard.h"
#include "windows/PianoKey.h"

namespace rollavox {
namespace {

using Strings = std::vector<std::string>;
constexpr int kQ = 81;

// Layout places are in twips, so they are turned into pixels before the comparison with a widget's
// geometry. QRect takes width and height here, not right and bottom edges.
QRect Pixels(const EditorControlPlace& place) {
    const PixelRect p = ToPixels(TwipsToPixels(place.twips));
    return {p.left, p.top, p.width, p.height};
}

QRect Pixels(const Rect& rect) {
    const PixelRect p = ToPixels(rect);
    return {p.left, p.top, p.width, p.height};
}

// The editor on the test screen, shown and active as the program shows it.
class KeyMapWindowTest : public ::testing::Test, protected testing::SoundRig {
  protected:
    // The map is on disk and the port open before the window exists. The window must be active
    // before a test sends keys or clicks; if it never becomes so, the fatal assertion keeps the
    // test body from running.
    void SetUp() override {
        folder.Write("KeyMap.ini", "[Q]\r\n1=60\r\n3=67\r\n");
        OpenPort();
        window = std::make_unique<KeyMapWindow>(
            KeyMapWindowParts{keyMap, held, midi, tone, state, folder.path()});
        window->ShowEditor();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        const QSize screen = window->screen()->size();
        // Worked out from the same screen size the window is on, so expected places follow
        // whatever screen the tests run on.
        geometry = LayOutKeyMapEditor(screen.width(), screen.height());
    }

    QWindow* handle() const { return window->windowHandle(); }
    // The event goes to the native window at the control's centre, and Qt finds the widget under
    // that point. A control hidden behind another would therefore miss its click, as it would for
    // a user.
    void Click(const QWidget& control) const {
        QTest::mouseClick(handle(), Qt::LeftButton, {}, control.geometry().center());
    }
    void ClickKeyButton(int code) const { Click(*window->keyButton(code)); }
    void ClickCommand(EditorCommand command) const { Click(window->commandButton(command)); }
    // Low on a white key, where no black key covers it.
    void ClickNote(int note) const {
        const PianoKey& key = window->keys().key(NoteToKeyIndex(note));
        const QRect place = key.geometry();
        QTest::mouseClick(
            handle(), Qt::LeftButton, {},
            key.isBlack() ? place.center() : QPoint(place.center().x(), place.bottom() - 4));
    }
    void ClickLine(int line) const {
        QListWidget& list = window->toneList();
        const QRect item = list.visualItemRect(list.item(line));
        QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, item.center());
    }
    QStringList Lines() const {
        QStringList lines;
        for (int i = 0; i < window->toneList().count(); ++i) {
            lines << window->toneList().item(i)->text();
        }
        return lines;
    }
    // Gives -1 when no line is selected, which keeps that case apart from row 0.
    int SelectedLine() const {
        const auto selected = window->toneList().selectedItems();
        return selected.isEmpty() ? -1 : window->toneList().row(selected.front());
    }
    // A code without a button gives a null rectangle, which matches no real button.
    QRect PlaceOf(int code) const {
        for (const KeyButtonPlace& place : geometry.keyButtons) {
            if (place.code == code) {
                return Pixels(place.control);
            }
        }
        return {};
    }
    QString Caption() const { return window->selection().text(); }
    bool Lit(int note) const { return window->keys().key(NoteToKeyIndex(note)).isLit(); }

    testing::TempFolder folder;
    ProfileStore store;
    // Built from store and folder, so both must be declared above it.
    KeyMapFile keyMap{store, folder.path()};
    HeldKeys held;
    PlaybackState state;
    // Declared after the objects it was given, so it is destroyed before them.
    std::unique_ptr<KeyMapWindow> window;
    KeyMapGeometry geometry;
};

TEST_F(KeyMapWindowTest, CoversTheScreenOnBlackWithoutAFrame) {
    EXPECT_EQ(window->geometry(), window->screen()->geometry());
    EXPECT_TRUE(window->windowState().testFlag(Qt::WindowFullScreen));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(kBlack));
}

TEST_F(KeyMapWindowTest, EveryControlStandsWhereTheLayoutSays) {
    for (const KeyButtonPlace& place : geometry.keyButtons) {
        const QPushButton* button = window->keyButton(place.code);
        // Fatal, because the next lines dereference the button.
        ASSERT_NE(button, nullptr) << place.code;
        EXPECT_EQ(button->geometry(), Pixels(place.control)) << place.code;
        EXPECT_EQ(button->text().toStdString(), place.control.caption);
        EXPECT_TRUE(button->isVisible());
    }
    // Ties the numbering of EditorCommand to the order of geometry.commands: command i must stand
    // at place i.
    for (int i = 0; i < kEditorCommandCount; ++i) {
        const auto command = static_cast<EditorCommand>(i);
        EXPECT_EQ(window->commandButton(command).geometry(), Pixels(geometry.commands[i])) << i;
    }
    EXPECT_EQ(window->selection().geometry(), Pixels(geometry.selection));
    EXPECT_EQ(window->toneList().geometry(), Pixels(geometry.toneList));
    EXPECT_EQ(window->notice().geometry(), Pixels(geometry.notice));
    for (int i = 0; i < kKeyCount; ++i) {
        EXPECT_EQ(window->keys().key(i).geometry(), Pixels(KeyRect(geometry.keyboard, i))) << i;
    }
}

TEST_F(KeyMapWindowTest, ShowsItsControlsWithTheirCaptions) {
    EXPECT_EQ(window->findChildren<QPushButton*>(QRegularExpression("^cmdKey")).size(), 86);
    QStringList commands;
    for (int i = 0; i < kEditorCommandCount; ++i) {
        commands << window->commandButton(static_cast<EditorCommand>(i)).text();
    }
    EXPECT_EQ(commands.join('|'),
              "Exit Key Map|Restore Default|Help|Clear All Keys|Clear All "
              "This Key|Clear Entry");
    EXPECT_EQ(Caption(), "Select  Key For Programming");
    // Before a key is chosen the list is empty, rather than showing eight lines of "none".
    EXPECT_EQ(window->toneList().count(), 0);
    // A code without a button yields null, not some default button.
    EXPECT_EQ(window->keyButton(32), nullptr);
    EXPECT_EQ(window->keyButton(110)->text(), ".");
}

TEST_F(KeyMapWindowTest, FontsAndColoursAreTheClassicOnes) {
    const double dpi = window->logicalDpiY();
    // Fonts are set in points, so they are turned back into pixels at the window's resolution: 12
    // points at 96 dpi is 12 * 96 / 72 = 16 pixels.
    const auto pixelsOf = [dpi](const QWidget& widget) {
        return widget.font().pointSizeF() * dpi / 72.0;
    };
    const double s = geometry.factor;
    EXPECT_NEAR(pixelsOf(*window->keyButton(kQ)), 16 * s, 0.01);
    // Which family is found depends on the fonts installed, so either of the two names passes.
    EXPECT_THAT(QFontInfo(window->keyButton(kQ)->font()).family().toStdString(),
                ::testing::AnyOf("Liberation Serif", "Times New Roman"));
    EXPECT_THAT(QFontInfo(window->keyButton(20)->font()).family().toStdString(),
                ::testing::AnyOf("Liberation Sans", "Arial"));
    EXPECT_NEAR(pixelsOf(*window->keyButton(34)), 9 * s, 0.01);
    EXPECT_NEAR(pixelsOf(window->commandButton(EditorCommand::Help)), 11 * s, 0.01);

    EXPECT_EQ(window->keyButton(kQ)->palette().color(QPalette::Button), QColor(kWindowWhite));
    EXPECT_EQ(window->commandButton(EditorCommand::Help).palette().color(QPalette::Button),
              QColor(kButtonFace));
    EXPECT_EQ(window->selection().palette().color(QPalette::WindowText), QColor(kHoverRed));
    EXPECT_FALSE(window->selection().autoFillBackground());
    EXPECT_EQ(window->selection().alignment(), Qt::AlignCenter);
}

TEST_F(KeyMapWindowTest, TheListShowsItsEightLinesWithoutScrolling) {
    ClickKeyButton(kQ);
    QListWidget& list = window->toneList();
    // Row 7 is the last of the eight; if its whole rectangle lies inside the viewport, the list
    // needs no scrolling.
    EXPECT_TRUE(list.viewport()->rect().contains(list.visualItemRect(list.item(7))));
}

TEST_F(KeyMapWindowTest, AKeyButtonAndThreeNotesFillTheFirstEntries) {
    // Emptied while the window is already open, so the "none" lines below show that the map is
    // read when the key is selected.
    folder.Write("KeyMap.ini", "");
    ClickKeyButton(kQ);
    EXPECT_EQ(Caption(), "Selected Key:   Q");
    EXPECT_EQ(Lines().join('|'),
              "1 = none|2 = none|3 = none|4 = none|5 = none|6 = none|7 = none|8 = none");
    EXPECT_EQ(SelectedLine(), 0);

    // Each note goes into the cursor's entry and moves the cursor down one, so three notes leave
    // it on row 3.
    for (const int note : {60, 64, 67}) {
        ClickNote(note);
    }
    EXPECT_EQ(Lines().join('|'),
              "1 = 60|2 = 64|3 = 67|4 = none|5 = none|6 = none|7 = none|8 = none");
    EXPECT_EQ(SelectedLine(), 3);
    // Entries that are still empty get no line in the file.
    EXPECT_EQ(folder.Read("KeyMap.ini"), "[Q]\r\n1=60\r\n2=64\r\n3=67\r\n");
    // A click sounds its note on press and ends it on release: 3C, 40 and 43 are 60, 64 and 67 in
    // hex, and 7F is velocity 127.
    EXPECT_EQ(backend.MessageHex(),
              (Strings{"90 3C 7F", "80 3C 00", "90 40 7F", "80 40 00", "90 43 7F", "80 43 00"}));
    EXPECT_FALSE(Lit(67));
}

TEST_F(KeyMapWindowTest, AClickedLineIsClearedAndTheCursorStepsBack) {
    ClickKeyButton(kQ);
    ClickLine(2);
    // Counts from 0 like the rows, so 2 is the entry holding 67.
    ASSERT_EQ(window->editor().currentEntry(), 2);
    ClickCommand(EditorCommand::ClearEntry);
    EXPECT_EQ(Lines().join('|'),
              "1 = 60|2 = none|3 = none|4 = none|5 = none|6 = none|7 = none|8 = none");
    EXPECT_EQ(SelectedLine(), 1);
    // Focus returns to the list instead of staying on the command button just clicked.
    EXPECT_EQ(QApplication::focusWidget(), &window->toneList());

    ClickNote(62);  // into entry 2, the cursor's
    EXPECT_EQ(Lines().first(2).join('|'), "1 = 60|2 = 62");
}

TEST_F(KeyMapWindowTest, ClearAllKeysKeepsTheKeySelected) {
    ClickKeyButton(kQ);
    ClickCommand(EditorCommand::ClearAllKeys);
    EXPECT_EQ(Caption(), "Selected Key:   Q");
    EXPECT_EQ(Lines().join('|'),
              "1 = none|2 = none|3 = none|4 = none|5 = none|6 = none|7 = none|8 = none");
    EXPECT_EQ(SelectedLine(), 0);
}

// A map that may not be written: the notice shows, in red and as plain text, until a change
// is saved again; the list shows what the file holds.
TEST_F(KeyMapWindowTest, ARefusedChangeShowsTheNoticeUntilAChangeIsSaved) {
    EXPECT_TRUE(window->notice().isHidden());
    const auto map = folder / "KeyMap.ini";
    // Replaces the permissions with read alone, so the window can still read the map but cannot
    // save to it.
    std::filesystem::permissions(map, std::filesystem::perms::owner_read);
    ClickKeyButton(kQ);
    ClickNote(62);
    EXPECT_EQ(folder.Read("KeyMap.ini"), "[Q]\r\n1=60\r\n3=67\r\n");
    // The refused 62 was meant for entry 1, yet the list still says 60, as the file does.
    EXPECT_EQ(Lines().first(3).join('|'), "1 = 60|2 = none|3 = 67");
    EXPECT_TRUE(window->notice().isVisible());
    EXPECT_EQ(window->notice().text().toStdString(), kNotSavedNotice);
    EXPECT_EQ(window->notice().textFormat(), Qt::PlainText);
    EXPECT_EQ(window->notice().palette().color(QPalette::WindowText), QColor(kHoverRed));
    // The whole line fits in its place.
    EXPECT_LE(window->notice().fontMetrics().horizontalAdvance(window->notice().text()),
              window->notice().width());

    std::filesystem::permissions(map, std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
    // Lands in entry 2, which shows that the cursor moved on from entry 1 even though the 62 was
    // refused.
    ClickNote(64);
    EXPECT_TRUE(window->notice().isHidden());
    EXPECT_EQ(Lines().first(3).join('|'), "1 = 60|2 = 64|3 = 67");
}

TEST_F(KeyMapWindowTest, TheKeypadPointButtonShowsNoName) {
    ClickKeyButton(110);
    EXPECT_EQ(Caption(), "Selected Key:   ");
    ClickNote(45);
    // Read back through the map and not the window, so the note was really stored. Entries count
    // from 1 here, while list rows count from 0.
    EXPECT_EQ(keyMap.ReadKeyEntry("", 1), 45);
}

TEST_F(KeyMapWindowTest, ExitKeyMapHidesAndForgetsTheKey) {
    ClickKeyButton(kQ);
    ClickCommand(EditorCommand::ExitKeyMap);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->toneList().count(), 0);
    EXPECT_EQ(Caption(), "Select  Key For Programming");

    window->ShowEditor();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    const std::string before = folder.Read("KeyMap.ini");
    // With no key selected after reopening, a clicked note has nowhere to go and the file must
    // stay as it was.
    ClickNote(72);
    EXPECT_EQ(folder.Read("KeyMap.ini"), before);
    EXPECT_EQ(window->keyButton(kQ)->geometry(), PlaceOf(kQ));
}

// Closing the window from outside must leave the same state as the Exit Key Map button: hidden,
// list empty, caption back to its prompt and no key being programmed.
TEST_F(KeyMapWindowTest, AWindowManagerCloseIsAnExit) {
    ClickKeyButton(kQ);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->toneList().count(), 0);
    EXPECT_EQ(Caption(), "Select  Key For Programming");
    EXPECT_FALSE(window->editor().programming());
}

TEST_F(KeyMapWindowTest, HelpAsksForTheReadMe) {
    QSignalSpy open(window.get(), &KeyMapWindow::openTextFile);
    ClickCommand(EditorCommand::Help);
    // Without a README.TXT there is nothing to open, so no signal is sent. The file is written
    // next, with the window still open, so its presence is checked at the click.
    EXPECT_EQ(open.count(), 0);
    folder.Write("README.TXT", "Rollavox\r\n");
    ClickCommand(EditorCommand::Help);
    ASSERT_EQ(open.count(), 1);
    EXPECT_EQ(open.at(0).at(0).toString().toStdString(), (folder / "README.TXT").string());
}

// A computer key plays its chord and lights the editor's keys; it never selects itself.
TEST_F(KeyMapWindowTest, ComputerKeysPlayTheirChords) {
    QTest::keyPress(handle(), Qt::Key_Q);
    // The empty entry 2 is skipped and does not end the chord.
    EXPECT_EQ(backend.MessageHex(), (Strings{"90 3C 7F", "90 43 7F"}));
    EXPECT_TRUE(Lit(60));
    EXPECT_TRUE(Lit(67));
    EXPECT_TRUE(held.keyIsDown[kQ]);
    EXPECT_EQ(Caption(), "Select  Key For Programming");
    QTest::keyRelease(handle(), Qt::Key_Q);
    EXPECT_EQ(backend.MessageHex().size(), 4u);
    EXPECT_FALSE(Lit(60));
    EXPECT_FALSE(held.keyIsDown[kQ]);
}

TEST_F(KeyMapWindowTest, KeysDoNotActOnTheFocusedButton) {
    ClickKeyButton(kQ);
    ClickNote(62);
    window->keyButton(kQ)->setFocus();
    // A focused QPushButton normally takes Space as a click. That would select Q afresh and put
    // the cursor on row 0, whereas the note above had moved it to row 1.
    QTest::keyClick(handle(), Qt::Key_Space);
    EXPECT_EQ(SelectedLine(), 1);
}

TEST_F(KeyMapWindowTest, OnTheSpeakerBothKindsOfKeysSoundTheTone) {
    state.pcSpeakerMode = true;
    QTest::keyPress(handle(), Qt::Key_Q);
    // One tone for a two-note chord: the speaker plays the first entry, 60, and leaves out 67.
    ASSERT_EQ(tone.calls().size(), 1u);
    EXPECT_EQ(tone.calls()[0].kind, RecordingToneOut::Kind::Start);
    EXPECT_EQ(tone.calls()[0].frequencyHz, 262.0f);
    EXPECT_TRUE(Lit(60));
    QTest::keyRelease(handle(), Qt::Key_Q);
    EXPECT_FALSE(Lit(60));

    tone.Clear();
    ClickNote(64);
    ASSERT_EQ(tone.calls().size(), 2u);
    EXPECT_EQ(tone.calls()[0].frequencyHz, 327.0f);
    EXPECT_EQ(tone.calls()[1].kind, RecordingToneOut::Kind::Stop);
    // Covers the whole test: pressing and releasing Q sent no MIDI, while letting go of the
    // clicked piano key still sends its note-off.
    EXPECT_EQ(backend.MessageHex(), (Strings{"80 40 00"}));
}

TEST_F(KeyMapWindowTest, LosingTheWindowReleasesAHeldKey) {
    QTest::keyPress(handle(), Qt::Key_Q);
    // Drops the note-ons, so what is compared below is just what losing the window sent. No key
    // release is ever delivered to the editor.
    backend.ClearEvents();
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(backend.MessageHex(), (Strings{"80 3C 00", "80 43 00"}));
    EXPECT_FALSE(Lit(60));
    EXPECT_FALSE(held.keyIsDown[kQ]);
}

}  // namespace
}  // namespace rollavox
