/*
 * Drives the settings window through its menus, bars, list, buttons and test keys, and compares
 * what reaches a recording MIDI backend, the tone output and the dialogs. The window, the MIDI
 * output and the playback state come together in one fixture and are shared within a test, so
 * tests call ClearEvents before the step whose messages they compare. MIDI messages are compared
 * as hexadecimal text, in the order they were sent. Requests to the outside leave the window as
 * signals, which the tests either count or connect to the output and input choices.
 */
#include <QApplication>
#include <QInputDialog>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include "playback/SequencerFixture.h"
#include "settings/SettingsWindow.h"
#include "sound/KeyTables.h"
#include "support/FakeDialogs.h"
#include "support/FakeMidiInput.h"
#include "support/MidiTraffic.h"

namespace rollavox {
namespace {

using testing::Lines;
using testing::Traffic;

// Hidden actions are listed too, and captions are returned raw, so an ampersand doubled for the
// menu shows up doubled here.
QStringList Captions(const QList<QAction*>& actions) {
    QStringList captions;
    for (const QAction* action : actions) {
        if (!action->isSeparator()) {
            captions << action->text();
        }
    }
    return captions;
}

class SettingsWindowTest : public testing::SequencerFixture {
  protected:
    template <class T>
    T* Find(QObject& parent, const char* name) {
        // A missing child is reported and null returned, since ASSERT_NE cannot be used in a
        // function that returns a value. The parent can be given because some tests build a second
        // window with the same object names.
        T* found = parent.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    template <class T>
    T* Find(const char* name) {
        return Find<T>(window, name);
    }
    LevelBar* Bar(const char* name) { return Find<LevelBar>(name); }
    QListWidget* List() { return Find<QListWidget>("List1"); }
    QLabel* Key(int index) { return Find<QLabel>(("Key" + std::to_string(index)).c_str()); }

    // Needed before a test uses item places in the list or the window handle, which are settled
    // only once the window is up. A failed ASSERT in here ends this helper, not the test that
    // called it.
    void ShowWindow() {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    TempoChange tempo{state, player};
    testing::FakeDialogs dialogs;
    SettingsWindow window{SettingsWindowParts{midi, tone, state, tempo, dialogs}};
};

TEST_F(SettingsWindowTest, IsAFixedToolWindowHiddenAtFirst) {
    EXPECT_EQ(window.windowTitle(), "MIDI Settings and Song Key Selection");
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::Tool));  // kept out of the taskbar
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_FALSE(window.isVisible());
}

TEST_F(SettingsWindowTest, TheBlackTestKeysLieOverTheWhiteOnes) {
    const QWidget* client = window.centralWidget();
    EXPECT_EQ(Key(1)->palette().color(QPalette::Window), QColor(Qt::black));
    EXPECT_EQ(Key(2)->palette().color(QPalette::Window), QColor(Qt::white));
    // A point near the black key's upper left corner, where a white key lies beneath it. childAt
    // returns the topmost widget at a point, so the answer depends on the stacking order of the
    // keys.
    const QPoint overlap = Key(1)->mapTo(client, QPoint(2, 2));
    EXPECT_EQ(client->childAt(overlap), Key(1));
}

TEST_F(SettingsWindowTest, TheMenusComeInOrderWithTheirItems) {
    const QList<QAction*> menus = window.menuBar()->actions();
    EXPECT_EQ(Captions(menus), (QStringList{"Devices", "Speaker", "Channels", "Test Range",
                                            "Reset MIDI", "Settings", "Songs", "Tempo", "Help"}));
    EXPECT_FALSE(menus[2]->isVisible());   // Channels
    EXPECT_EQ(menus[3]->menu(), nullptr);  // Test Range is a command itself

    struct Case {
        // The position in the menu bar, counted from 0. Devices (0) is left out because the output
        // choice fills it, and Test Range (3) because it opens no menu.
        int menu;
        QStringList items;
    };
    QStringList channels;
    for (int channel = 1; channel <= 16; ++channel) {
        channels << QString::number(channel);
    }
    const Case cases[] = {
        {1, {"External Speakers", "Internal PC Speaker"}},
        {2, channels},
        {4, {"General MIDI Reset", "Roland GS Reset", "Yamaha XG Reset"}},
        {5, {"Volume Contols", "MIDI Settings", "Set Song Key", "Key Map", "Audio Devices"}},
        {6, {"Make a Song..."}},
        {7, {"Faster", "Slower"}},
        {8, {"Program", "Sound", "More Songs", "Contact Info"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Captions(menus[c.menu]->menu()->actions()), c.items) << c.menu;
    }
    // The first channel is marked from the start, while no reset is marked until one has been
    // carried out.
    EXPECT_TRUE(Find<QAction>("chan0")->isChecked());
    EXPECT_FALSE(Find<QAction>("RstSysEx0")->isChecked());
}

TEST_F(SettingsWindowTest, TheListHoldsTheProgramsInNineColumnsYellowOnGrey) {
    QListWidget* list = List();
    ASSERT_EQ(list->count(), 128);
    EXPECT_EQ(list->item(0)->text(), "GrandPno");
    EXPECT_EQ(list->item(87)->text(), "Bass &Ld");
    EXPECT_EQ(list->item(127)->text(), "Gunshot");
    EXPECT_EQ(list->palette().color(QPalette::Base), QColor(128, 128, 128));
    EXPECT_EQ(list->palette().color(QPalette::Text), QColor(255, 255, 0));

    ShowWindow();
    const int firstColumn = list->visualItemRect(list->item(0)).left();
    // The entries run down a column before the next one begins, so the first entry with another
    // left edge tells how many rows a column has.
    int rows = 1;
    while (list->visualItemRect(list->item(rows)).left() == firstColumn) {
        ++rows;
    }
    const int width = list->viewport()->width();
    const int columnWidth = list->visualItemRect(list->item(rows)).left() - firstColumn;
    // Entry 8 * rows heads the ninth column and entry 9 * rows the tenth; with 8 rows these are 64
    // and 72. The ninth has to fit the viewport whole and the tenth has to run past its edge,
    // which together make exactly nine visible columns.
    EXPECT_LE(list->visualItemRect(list->item(8 * rows)).right(), width);
    EXPECT_GT(list->visualItemRect(list->item(9 * rows)).left() + columnWidth, width);
}

TEST_F(SettingsWindowTest, EverySelectionSendsItsProgram) {
    ShowWindow();
    QListWidget* list = List();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(40)).center());
    EXPECT_EQ(list->currentRow(), 40);
    // Called twice on purpose: the second call finds the first entry already selected and must
    // send its program all the same.
    window.SelectFirstInstrument();
    window.SelectFirstInstrument();
    window.ResendInstrument();
    // One message each for the click (40 is hexadecimal 28), the two selections and the resend.
    EXPECT_EQ(Traffic(backend), (Lines{"C0 28", "C0 00", "C0 00", "C0 00"}));
    EXPECT_EQ(list->currentRow(), 0);
}

TEST_F(SettingsWindowTest, EachBarRaisesItsValueUpwardsAndSendsItsMessage) {
    ShowWindow();
    // One move on one bar: the level it should end at and the messages it should cause. The text
    // in how only labels a failure.
    struct Case {
        const char* bar;
        const char* how;
        std::function<void(LevelBar*)> move;
        int level;
        Lines expected;
    };
    const auto key = [](Qt::Key key) {
        return [key](LevelBar* bar) { QTest::keyClick(bar, key); };
    };
    const auto wheel = [](int delta) {
        return [delta](LevelBar* bar) {
            const QPointF centre = QRectF(bar->rect()).center();
            // 120 is one notch of an ordinary wheel. The event is sent straight to the bar, so
            // neither the focus nor the real pointer matters.
            QWheelEvent event(centre, bar->mapToGlobal(centre), {}, QPoint(0, delta), Qt::NoButton,
                              Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(bar, &event);
        };
    };
    const auto arrow = [](bool top) {
        return [top](LevelBar* bar) {
            // Two pixels in from the top or bottom edge, halfway across, which hits the arrow at
            // that end.
            QTest::mouseClick(bar, Qt::LeftButton, {},
                              QPoint(bar->width() / 2, top ? 2 : bar->height() - 3));
        };
    };
    // The levels show where the bars start: Bend at 64, vol at 127, SynthVolume at 100 and the
    // others at 0. Bend sends its level as the high byte of the pitch message with the low byte 0.
    // A move that leaves the level where it was sends nothing, and vol and SynthVolume send
    // nothing in any case.
    const Case cases[] = {
        {"Modulation", "up key", key(Qt::Key_Up), 1, {"B0 01 01"}},
        {"Modulation", "wheel up", wheel(120), 1, {"B0 01 01"}},
        {"Modulation", "top arrow", arrow(true), 1, {"B0 01 01"}},
        {"Modulation", "down key at the bottom", key(Qt::Key_Down), 0, {}},
        {"Bend", "to the top", key(Qt::Key_Home), 127, {"E0 00 7F"}},
        {"Bend", "to the bottom", key(Qt::Key_End), 0, {"E0 00 00"}},
        {"Bend", "bottom arrow", arrow(false), 63, {"E0 00 3F"}},
        {"Reverb", "wheel down", wheel(-120), 0, {}},
        {"Reverb", "page up", key(Qt::Key_PageUp), 1, {"B0 5B 01"}},
        {"Chorus", "up key", key(Qt::Key_Up), 1, {"B0 5D 01"}},
        {"vol", "down key", key(Qt::Key_Down), 126, {}},
        {"vol", "wheel down", wheel(-120), 126, {}},
        {"SynthVolume", "down key", key(Qt::Key_Down), 99, {}},
        {"SynthVolume", "to the top", key(Qt::Key_Home), 127, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bar) + " " + c.how);
        testing::FakeDialogs quiet;
        // Each case gets a new window, so its levels start from their defaults and not from where
        // the case before left them.
        SettingsWindow fresh{SettingsWindowParts{midi, tone, state, tempo, quiet}};
        fresh.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        LevelBar* bar = Find<LevelBar>(fresh, c.bar);
        // Drops whatever building and showing the window sent, so that only the move is compared.
        backend.ClearEvents();
        c.move(bar);
        EXPECT_EQ(bar->level(), c.level);
        EXPECT_EQ(Traffic(backend), c.expected);
    }
}

TEST_F(SettingsWindowTest, VolSendsNothingButTheNextNoteOnCarriesIt) {
    QTest::keyClick(Bar("vol"), Qt::Key_End);
    EXPECT_TRUE(Traffic(backend).empty());
    midi.NoteOn(60);
    // Note 60 is 3C. The last byte is the velocity, which the bar at its bottom has brought down
    // to 0.
    EXPECT_EQ(Traffic(backend), (Lines{"90 3C 00"}));
    EXPECT_EQ(window.volValue(), 0);
}

TEST_F(SettingsWindowTest, TheChannelResetCentresPitchOnlyWhenItWasElsewhere) {
    window.ResetChannelSliders();
    // The pitch bar still stands at its centre, so the reset has nothing to send.
    EXPECT_TRUE(Traffic(backend).empty());
    QTest::keyClick(Bar("Bend"), Qt::Key_Home);
    backend.ClearEvents();
    window.ResetChannelSliders();
    // Hexadecimal 40 is 64, the centre, in the high byte of the pitch message.
    EXPECT_EQ(Traffic(backend), (Lines{"E0 00 40"}));
    EXPECT_EQ(Bar("Bend")->level(), 64);
}

TEST_F(SettingsWindowTest, ResetsMoveTheCheckMarkAndPutTheControlsBack) {
    ShowWindow();
    window.SelectFirstInstrument();
    List()->setCurrentRow(30);
    QTest::keyClick(Bar("Bend"), Qt::Key_End);
    QTest::keyClick(Bar("vol"), Qt::Key_End);
    backend.ClearEvents();

    Find<QAction>("RstSysEx1")->trigger();
    // The order matters: the port is reset and the GS message sent first, then the program still
    // selected goes out again (30 is 1E), then the first entry is selected, and the pitch is
    // centred last. vol returns to 127 without a message and shows only in the note velocity
    // checked below.
    EXPECT_EQ(Traffic(backend),
              (Lines{"reset", "F0 41 10 42 12 40 00 7F 00 41 F7", "C0 1E", "C0 00", "E0 00 40"}));
    const auto checks = [&] {
        std::vector<bool> checked;
        for (const char* item : {"RstSysEx0", "RstSysEx1", "RstSysEx2"}) {
            checked.push_back(Find<QAction>(item)->isChecked());
        }
        return checked;
    };
    EXPECT_EQ(checks(), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(List()->currentRow(), 0);
    EXPECT_EQ(Bar("Bend")->level(), 64);
    EXPECT_EQ(Bar("vol")->level(), 127);
    EXPECT_EQ(midi.noteVelocity(), 127);

    // Moves the mark to the third item, so that the Reset button has to bring it back to the
    // first.
    Find<QAction>("RstSysEx2")->trigger();
    backend.ClearEvents();
    QTest::mouseClick(Find<QPushButton>("Reset"), Qt::LeftButton);
    // The button sends the General MIDI message and two program changes more than a menu item
    // does. There is no pitch message because the bar is already at its centre.
    EXPECT_EQ(Traffic(backend),
              (Lines{"reset", "F0 7E 7F 09 01 F7", "C0 00", "C0 00", "C0 00", "C0 00"}));
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(window.focusWidget(), Find<QPushButton>("Close"));

    // Clicking the checked item again keeps its mark.
    Find<QAction>("RstSysEx0")->trigger();
    // Triggering a checkable action by itself toggles it, so the mark would vanish if nothing held
    // it or set it again.
    EXPECT_EQ(checks(), (std::vector<bool>{true, false, false}));
}

TEST_F(SettingsWindowTest, AFailedPortResetIsShownAndTheControlsAreResetAllTheSame) {
    window.SelectFirstInstrument();
    QTest::keyClick(Bar("Bend"), Qt::Key_Home);
    backend.resetResult = 5;
    backend.ClearEvents();
    QTest::mouseClick(Find<QPushButton>("Reset"), Qt::LeftButton);
    EXPECT_EQ(dialogs.messages, Lines{"|Couldn't reset midi out, rc = 5"});
    // Neither the port reset nor the system exclusive message appears, yet all the program changes
    // and the centring of the pitch still go out. The pitch message also shows the order: two
    // program changes come before it and the button's two extra ones after it.
    EXPECT_EQ(Traffic(backend), (Lines{"C0 00", "C0 00", "E0 00 40", "C0 00", "C0 00"}));
    EXPECT_EQ(Bar("Bend")->level(), 64);
    EXPECT_EQ(List()->currentRow(), 0);
}

TEST_F(SettingsWindowTest, TheTempoItemsShowTheLastDirection) {
    struct Case {
        const char* item;
        int offset;
        bool faster;
        bool slower;
    };
    // The steps build on each other, 15 at a time, and faster means a smaller offset. The marks
    // follow the last click and not the sign: after the third step the offset is still -15, but
    // Slower is marked.
    const Case steps[] = {
        {"Faster", -15, true, false},
        {"Faster", -30, true, false},
        {"Slower", -15, false, true},
        {"Slower", 0, false, true},
    };
    for (const Case& step : steps) {
        Find<QAction>(step.item)->trigger();
        EXPECT_EQ(state.tempoOffset, step.offset);
        EXPECT_EQ(Find<QAction>("Faster")->isChecked(), step.faster);
        EXPECT_EQ(Find<QAction>("Slower")->isChecked(), step.slower);
    }
}

TEST_F(SettingsWindowTest, TheOutputChoiceFillsTheMenusAndStartsTheSound) {
    // The ampersand would be taken for a shortcut mark in a menu, so the item's caption has to
    // carry it doubled.
    backend.portNames = {"Synth & Co", "Port B"};
    // The window is passed for two of the parts. Nothing connects the window's signals to the
    // selection in this test, so the test makes the calls itself.
    OutputSelection selection{OutputSelectionParts{midi, backend, tone, state, player, os, window,
                                                   window, dialogs, [] { return true; }}};
    selection.ListDevices();
    QMenu* devices = Find<QMenu>("midi_devices");
    // The output ports come before the inputs' sub-menu.
    EXPECT_EQ(Captions(devices->actions()),
              (QStringList{"MIDI Mapper", "Synth && Co", "Port B", "MIDI Input"}));

    // Start-up: no program change goes out before the first entry is selected.
    selection.SelectDevice(0);
    EXPECT_TRUE(backend.MessageHex().empty());
    backend.ClearEvents();
    // The start-up order: the velocity is taken over from the vol bar, then the first entry is
    // selected and sent once more, which makes two program changes in all.
    midi.SetNoteVelocity(window.volValue());
    window.SelectFirstInstrument();
    window.ResendInstrument();
    EXPECT_EQ(Traffic(backend), (Lines{"C0 00", "C0 00"}));
    EXPECT_EQ(midi.noteVelocity(), 127);
    EXPECT_TRUE(devices->actions()[0]->isChecked());

    QSignalSpy chosen(&window, &SettingsWindow::deviceChosen);
    // Item 0 is the MIDI Mapper and the ports follow, so item 2 is Port B.
    devices->actions()[2]->trigger();
    ASSERT_EQ(chosen.count(), 1);
    EXPECT_EQ(chosen[0][0].toInt(), 2);
    // The click has only sent the signal. The marks are compared after SelectDevice, which opens
    // the port and moves them.
    selection.SelectDevice(2);
    EXPECT_FALSE(devices->actions()[0]->isChecked());
    EXPECT_TRUE(devices->actions()[2]->isChecked());

    selection.SwitchToSpeaker();
    // With the speaker in use the instrument list is greyed, and the device and reset menus
    // disappear from the bar. SwitchToMidi has to undo all of this.
    EXPECT_FALSE(List()->isEnabled());
    EXPECT_FALSE(devices->menuAction()->isVisible());
    EXPECT_FALSE(Find<QMenu>("SysExOption")->menuAction()->isVisible());
    EXPECT_TRUE(Find<QAction>("Internal")->isChecked());
    EXPECT_FALSE(Find<QAction>("All")->isChecked());

    selection.SwitchToMidi();
    EXPECT_TRUE(List()->isEnabled());
    EXPECT_TRUE(devices->menuAction()->isVisible());
    EXPECT_TRUE(Find<QAction>("All")->isChecked());
    EXPECT_FALSE(Find<QAction>("Internal")->isChecked());
}

// The inputs' sub-menu asks for its items as it opens and tells which one was chosen; the marks
// are the ones the input choice sets.
TEST_F(SettingsWindowTest, TheInputsSubMenuListsAsItOpensAndTellsTheChoice) {
    testing::FakeMidiInputPorts ports;
    ports.names = {"Keys & Co:out"};
    // The window serves as the menu of the input choice, which fills the sub-menu and sets its
    // marks through it.
    InputSelection input{InputSelectionParts{.ports = &ports,
                                             .menu = window,
                                             .receiver = [] { return [](InputNote) {}; },
                                             .closed = [] {}}};
    // Joins the two as a running program would: opening the sub-menu lists the ports, and choosing
    // an item opens the port.
    QObject::connect(&window, &SettingsWindow::inputsMenuOpening, &window, [&] { input.List(); });
    QObject::connect(&window, &SettingsWindow::inputChosen, &window,
                     [&](int item) { input.Choose(item); });
    QMenu* inputs = Find<QMenu>("midi_input");
    ASSERT_EQ(inputs->title(), "MIDI Input");
    // Before the first opening there is no port in the list, because listing happens only on
    // demand.
    EXPECT_EQ(Captions(inputs->actions()), (QStringList{"None"}));

    // Emitting the signal by hand has the effect of opening the sub-menu without a popup that
    // would grab the mouse and keyboard.
    emit inputs->aboutToShow();
    EXPECT_EQ(Captions(inputs->actions()), (QStringList{"None", "Keys && Co:out"}));
    EXPECT_TRUE(inputs->actions()[0]->isChecked());
    inputs->actions()[1]->trigger();
    // The port is opened by its real name, with the single ampersand, and not by the doubled
    // caption.
    EXPECT_EQ(ports.open, "Keys & Co:out");
    EXPECT_FALSE(inputs->actions()[0]->isChecked());
    EXPECT_TRUE(inputs->actions()[1]->isChecked());

    // Listed again while it is open, it keeps its mark.
    emit inputs->aboutToShow();
    // The actions are asked for again after the listing instead of being held in a variable, so
    // the check does not depend on the old items surviving it.
    EXPECT_TRUE(inputs->actions()[1]->isChecked());
    inputs->actions()[0]->trigger();
    EXPECT_EQ(ports.open, "");
    EXPECT_TRUE(inputs->actions()[0]->isChecked());
}

TEST_F(SettingsWindowTest, WithoutTheSpeakerFamilyItsItemIsHiddenAndExternalNeverChecked) {
    // Set before the output choice is built, so it sees this system family from its first call on.
    os.SetFamily(OsVersion::kNoSpeakerFamily);
    OutputSelection selection{OutputSelectionParts{midi, backend, tone, state, player, os, window,
                                                   window, dialogs, [] { return true; }}};
    selection.ListDevices();
    selection.SelectDevice(0);
    Find<QAction>("All")->trigger();  // nothing to switch to
    selection.SwitchToMidi();
    EXPECT_FALSE(Find<QAction>("Internal")->isVisible());
    // Neither the click, which toggles a checkable action by itself, nor SwitchToMidi may leave a
    // mark on the item.
    EXPECT_FALSE(Find<QAction>("All")->isChecked());
}

TEST_F(SettingsWindowTest, AfterAFailedOpenExternalSpeakersGetsNoMarkFromAClick) {
    // Opening the built-in synthesizer will fail with this code, which sends SelectDevice down its
    // failure path.
    backend.openResults[kBuiltInSynthDevice] = 4;
    OutputSelection selection{OutputSelectionParts{midi, backend, tone, state, player, os, window,
                                                   window, dialogs, [] { return true; }}};
    // With this connection the click below really asks for MIDI again while the speaker is in use.
    QObject::connect(&window, &SettingsWindow::externalSpeakersChosen, &window,
                     [&] { selection.SwitchToMidi(); });
    selection.ListDevices();
    selection.SelectDevice(0);  // answered No: the speaker
    ASSERT_TRUE(state.pcSpeakerMode);
    Find<QAction>("All")->trigger();
    EXPECT_EQ(dialogs.messages.size(), 1u);  // "MIDI test failed, ..."
    // The click would have checked the item by itself, so the mark has to be taken back when the
    // switch does not happen.
    EXPECT_FALSE(Find<QAction>("All")->isChecked());
    EXPECT_TRUE(Find<QAction>("Internal")->isChecked());
}

TEST_F(SettingsWindowTest, OutsideActionsAreAskedForBySignal) {
    using Signal = void (SettingsWindow::*)();
    // One control and the signal it should raise. Buttons and menu items share the table, since
    // several of them ask for the same thing.
    struct Case {
        const char* control;
        Signal signal;
    };
    const Case cases[] = {
        {"ShowMap", &SettingsWindow::keyMapRequested},
        {"VolSet", &SettingsWindow::volumeControlRequested},
        {"SetKey", &SettingsWindow::keySetRequested},
        {"showvol", &SettingsWindow::volumeControlRequested},
        {"showmidi", &SettingsWindow::soundSettingsRequested},
        {"showkey", &SettingsWindow::keySetRequested},
        {"showkeymap", &SettingsWindow::keyMapRequested},
        {"showaudio", &SettingsWindow::soundSettingsRequested},
        {"makesong", &SettingsWindow::songMakerRequested},
        {"All", &SettingsWindow::externalSpeakersChosen},
        {"Internal", &SettingsWindow::internalSpeakerChosen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        QSignalSpy spy(&window, c.signal);
        // Find would report a failure for a name that is no button, so the lookup is done directly
        // and falls back to an action.
        if (auto* button = window.findChild<QPushButton*>(QString::fromLatin1(c.control))) {
            QTest::mouseClick(button, Qt::LeftButton);
        } else {
            Find<QAction>(c.control)->trigger();
        }
        // Exactly one, so a control that is connected twice is noticed as well.
        EXPECT_EQ(spy.count(), 1);
    }
    EXPECT_EQ(window.focusWidget(), Find<QPushButton>("Close"));  // after "Set Song Key"

    // The four help items share one signal and differ only in its argument, so the arguments are
    // gathered in click order and compared as a whole.
    QSignalSpy info(&window, &SettingsWindow::infoWindowRequested);
    for (const char* item : {"showhelp1", "showhelp2", "showhelp3", "showhelp4"}) {
        Find<QAction>(item)->trigger();
    }
    using Info = SettingsWindow::InfoWindow;
    std::vector<Info> asked;
    for (const QList<QVariant>& arguments : info) {
        asked.push_back(arguments[0].value<Info>());
    }
    EXPECT_EQ(asked,
              (std::vector<Info>{Info::Program, Info::Sound, Info::MoreSongs, Info::ContactInfo}));
}

TEST_F(SettingsWindowTest, ATypedCharacterHidesTheWindowWhicheverControlHasTheFocus) {
    struct Case {
        const char* control;
        Qt::Key key;
        bool hides;
    };
    // Escape, Return and Space count as typed characters, while arrows, Tab and Shift do not.
    // Space on Reset is the telling case: it would normally press the button, and the reset would
    // show in the traffic.
    const Case cases[] = {
        {"List1", Qt::Key_A, true},        {"Close", Qt::Key_5, true},
        {"Bend", Qt::Key_Escape, true},    {"Reset", Qt::Key_Space, true},
        {"List1", Qt::Key_Return, true},   {"List1", Qt::Key_Down, false},
        {"Modulation", Qt::Key_Up, false}, {"List1", Qt::Key_Tab, false},
        {"List1", Qt::Key_Shift, false},
    };
    window.SelectFirstInstrument();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + std::to_string(c.key));
        ShowWindow();
        QWidget* control = Find<QWidget>(c.control);
        control->setFocus();
        backend.ClearEvents();
        QTest::keyClick(control, c.key);
        EXPECT_EQ(window.isHidden(), c.hides);
        if (c.hides) {
            EXPECT_TRUE(Traffic(backend).empty());  // the key went no further
        }
        // For the keys that leave the window open. Each round then starts from a hidden window
        // with the first entry selected, even after Down has moved the selection.
        window.hide();
        window.SelectFirstInstrument();
    }
}

TEST_F(SettingsWindowTest, TheCloseBoxAndCloseOnlyHideAndEverythingStaysAsItWas) {
    ShowWindow();
    List()->setCurrentRow(12);
    QTest::keyClick(Bar("Reverb"), Qt::Key_Home);
    // close() returns false because the window refuses the close event, yet it hides itself.
    EXPECT_FALSE(window.close());
    EXPECT_TRUE(window.isHidden());
    ShowWindow();
    QTest::mouseClick(Find<QPushButton>("Close"), Qt::LeftButton);
    EXPECT_TRUE(window.isHidden());
    ShowWindow();
    EXPECT_EQ(List()->currentRow(), 12);
    EXPECT_EQ(Bar("Reverb")->level(), 127);
}

// Answers the next input box, once it is up.
void AnswerInputBox(const std::function<void(QInputDialog*)>& answer) {
    // The input box runs its own event loop, and the triggering call returns only when the box is
    // closed. The answer therefore has to be arranged beforehand, by a timer that looks every 10
    // ms for an active modal input box.
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, poll, [poll, answer] {
        if (auto* box = qobject_cast<QInputDialog*>(QApplication::activeModalWidget())) {
            // The timer is stopped before the answer closes the box, so it cannot fire a second
            // time. It is deleted later and not at once because this code runs inside its own
            // signal.
            poll->deleteLater();
            poll->stop();
            answer(box);
        }
    });
    poll->start(10);
}

TEST_F(SettingsWindowTest, TestRangeAsksInAnInputBoxAndTakesOnlyANote) {
    struct Case {
        const char* answer;
        bool accepted;
        int base;
    };
    // The cases run in order, and each starts from the note the one before left. Halves go to the
    // even neighbour: 13.5 becomes 14 and 12.5 becomes 12. 111 is the highest note taken; 112,
    // text that is no number, an empty answer and a cancelled box leave it as it is.
    const Case cases[] = {
        {"13.5", true, 14}, {"12.5", true, 12}, {"111", true, 111}, {"112", true, 111},
        {"abc", true, 111}, {"", true, 111},    {"20", false, 111},
    };
    // The test keyboard's first note before any change, which the first box has to propose.
    int proposed = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        QString title, prompt, shown;
        // The references to the local variables stay valid, because the box is answered while
        // trigger() is still running.
        AnswerInputBox([&](QInputDialog* box) {
            title = box->windowTitle();
            prompt = box->labelText();
            shown = box->textValue();
            box->setTextValue(QString::fromLatin1(c.answer));
            c.accepted ? box->accept() : box->reject();
        });
        Find<QAction>("base")->trigger();
        EXPECT_EQ(title, "Test Keys First Note");
        EXPECT_EQ(prompt, "Enter the new first note for the test keyboard (0 - 111)");
        EXPECT_EQ(shown, QString::number(proposed));
        EXPECT_EQ(midi.testBaseNote(), c.base);
        proposed = c.base;
    }
}

TEST_F(SettingsWindowTest, TheTestKeysPlayUnderARealMouseAndReleaseWhereTheyWerePressed) {
    ShowWindow();
    QWindow* screenWindow = window.windowHandle();
    // Turns a point on a key into window coordinates, which the mouse events below need.
    const auto at = [&](int key, QPoint offset) { return Key(key)->mapTo(&window, offset); };
    struct Case {
        const char* what;
        bool speaker;
        int key;
        QPoint press;
        QPoint release;
        Lines midi;
        std::vector<float> tones;
    };
    // With the first note at 60, key 4 is note 64 (hexadecimal 40), key 1 is 61 (3D), key 11 is 71
    // (47) and key 9 is 69. White keys are pressed at a height of 100 or 120, below the end of the
    // black ones. Each release happens elsewhere but must end the note that was pressed; on the
    // speaker a frequency of 0 ends the tone.
    const Case cases[] = {
        {"white key released over another",
         false,
         4,
         at(4, {15, 120}),
         at(0, {15, 120}),
         {"90 40 7F", "80 40 00"},
         {}},
        {"black key where it lies over a white one",
         false,
         1,
         at(1, {2, 40}),
         at(7, {5, 5}),
         {"90 3D 7F", "80 3D 00"},
         {}},
        {"released outside the window",
         false,
         11,
         at(11, {15, 100}),
         QPoint(-30, 400),
         {"90 47 7F", "80 47 00"},
         {}},
        {"speaker tone",
         true,
         9,
         at(9, {15, 120}),
         at(2, {15, 120}),
         {},
         {static_cast<float>(NoteToFrequency(69)), 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.pcSpeakerMode = c.speaker;
        backend.ClearEvents();
        tone.Clear();
        QLabel* key = Key(c.key);
        const int height = key->height();

        // The events go to the window and not to the key, so Qt itself finds the key under the
        // pointer and delivers the release to the one that was pressed, even outside the window.
        QTest::mousePress(screenWindow, Qt::LeftButton, {}, c.press);
        EXPECT_EQ(key->frameShape(), QFrame::Box);
        // A pressed black key becomes a pixel shorter, while a white one only gets a frame.
        EXPECT_EQ(key->height(), TestKeys::IsBlack(c.key) ? height - 1 : height);
        QTest::mouseRelease(screenWindow, Qt::LeftButton, {}, c.release);
        EXPECT_EQ(key->frameShape(), QFrame::NoFrame);
        EXPECT_EQ(key->height(), height);

        EXPECT_EQ(Traffic(backend), c.midi);
        std::vector<float> tones;
        for (const auto& call : tone.calls()) {
            tones.push_back(call.frequencyHz);
        }
        EXPECT_EQ(tones, c.tones);
    }
}

TEST_F(SettingsWindowTest, TheHiddenChannelItemsMoveTheChannelAndItsMark) {
    window.SelectFirstInstrument();
    QTest::keyClick(Bar("Modulation"), Qt::Key_Home);
    backend.ClearEvents();
    Find<QAction>("chan2")->trigger();
    EXPECT_EQ(midi.midiChannel(), 2);
    // Channels count from 0, so chan2 sends with status bytes ending in 2. The new channel gets
    // the selected program and a modulation of 0, although the bar had been at 127; the pitch was
    // never moved and is not sent.
    EXPECT_EQ(Traffic(backend), (Lines{"C2 00", "B2 01 00"}));
    EXPECT_FALSE(Find<QAction>("chan0")->isChecked());
    EXPECT_TRUE(Find<QAction>("chan2")->isChecked());
}

}  // namespace
}  // namespace rollavox
