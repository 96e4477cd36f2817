/*
 * Lays out the settings window and routes what the user does in it: sound changes go to controls_,
 * resets to reset_, tempo steps to the shared TempoChange, and the rest leaves as signals.
 * controls_ answers through ShowSelectedInstrument and ShowSliderValue, which update the widget
 * with its signals blocked, so that a change made by the user and one made by the program end the
 * same way without looping. The constructor builds menus, list, sliders and buttons before it
 * connects the menus and installs the key filter. Device and input items come later, by
 * SetDeviceItems and SetInputItems, and are replaced as whole sets.
 */
#include "settings/SettingsWindow.h"

#include <QCloseEvent>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QScreen>
#include <cmath>

#include "settings/InstrumentNames.h"
#include "settings/TestKeyboard.h"
#include "settings/TestRange.h"
#include "windows/ClassicLook.h"
#include "windows/ScreenScale.h"
#include "windows/WidgetPlace.h"

namespace rollavox {
namespace {

constexpr int kListColumns = 9;
// Twips of the unscaled design: the bars end at 2160 + 1935 = 4095, inside the client height of
// 4215.
constexpr int kSliderTop = 2160;
constexpr int kSliderWidth = 255;
constexpr int kSliderHeight = 1935;
constexpr int kSliderLabelTop = 1920;

struct SliderPlace {
    Slider slider;
    const char* name;
    const char* caption;
    int left;
};
// The master volume stands in the same row, between Cho and the test keyboard; its caption
// ends at its bar's right edge, where it clears both.
constexpr std::array<SliderPlace, kSliderCount> kSliderPlaces = {{
    {Slider::Vol, "vol", "Vol", 120},
    {Slider::Mod, "Modulation", "Mod", 600},
    {Slider::Pitch, "Bend", "Pitch", 1080},
    {Slider::Rev, "Reverb", "Rev", 1560},
    {Slider::Cho, "Chorus", "Cho", 2040},
    {Slider::Synth, "SynthVolume", "Master", 2520},
}};

// Each top is the bottom of the button above, as 2010 + 450 = 2460, so the column has no gaps.
struct ButtonPlace {
    const char* name;
    const char* caption;
    int top;
    int height;
};
constexpr int kButtonLeft = 6390;
constexpr int kButtonWidth = 945;

QPushButton* AddButton(QWidget* client, const ButtonPlace& place, double factor) {
    auto* button = new QPushButton(QString::fromLatin1(place.caption), client);
    button->setObjectName(QString::fromLatin1(place.name));
    button->setGeometry(TwipRect(kButtonLeft, place.top, kButtonWidth, place.height, factor));
    return button;
}

// A typed character, as opposed to a key that only moves or modifies.
bool IsCharacter(const QKeyEvent& key) {
    // Tab carries text too and is left out by its key so that focus can still travel; Enter,
    // Escape and Space count as characters.
    return !key.text().isEmpty() && key.key() != Qt::Key_Tab && key.key() != Qt::Key_Backtab;
}

}  // namespace

// Members are set up in the order the class declares them, so controls_ must stay ahead of reset_,
// which takes it. controls_ gets this window as its view while list_ and bars_ are still null; it
// only stores the reference, and nothing may make it show a value before BuildList and
// BuildSliders have run.
SettingsWindow::SettingsWindow(SettingsWindowParts parts, QWidget* parent)
    : QMainWindow(parent),
      parts_(parts),
      controls_(parts.midi, *this),
      reset_(parts.midi, controls_, parts.dialogs),
      testKeys_(parts.midi, parts.tone, parts.state),
      factor_(ScreenFactorOf(*this)) {
    setWindowTitle(QStringLiteral("MIDI Settings and Song Key Selection"));
    // A fixed single border without minimise and maximise buttons, kept out of the taskbar.
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setPalette(ClassicPalette());
    const QFont font = WholePixelFont(Face::NarrowSans, kDialogFontPoints, factor_);
    setFont(font);

    auto* client = new QWidget(this);
    client->setFixedSize(TwipsToWholePixels(7470, factor_), TwipsToWholePixels(4215, factor_));
    setCentralWidget(client);
    menus_ = BuildSettingsMenus(menuBar());
    // The style gives the menu bar a font of its own, and the menus open as windows of their own
    // that the window's font does not reach.
    menuBar()->setFont(font);
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
        menu->setFont(font);
    }
    BuildList(client);
    BuildSliders(client);
    new TestKeyboard(testKeys_, factor_, client);
    auto* caption = new QLabel(QStringLiteral("SOUND TEST KEYBOARD"), client);
    caption->setGeometry(TwipRect(3120, 1755, 2760, 225, factor_));
    caption->setAlignment(Qt::AlignCenter);
    BuildButtons(client);
    ConnectMenus();
    // ChooseChannel unmarks the item of the current channel, so the first mark must match what
    // midi holds.
    SetCheckMark(menus_.channelItems[parts_.midi.midiChannel()], true);

    // The window sees every typed key before its controls do.
    installEventFilter(this);
    // Runs after all building, since only widgets that exist now get the filter. Menus are windows
    // and are skipped, so typing in an open menu keeps its usual effect.
    for (QWidget* child : findChildren<QWidget*>()) {
        if (!child->isWindow()) {
            child->installEventFilter(this);
        }
    }
    adjustSize();
    setFixedSize(size());
    // Over the main window's content, which a wide screen centres.
    const QSize screenSize = screen()->size();
    const Rect content = ContentArea(screenSize.width(), screenSize.height());
    move(static_cast<int>(std::lround(content.left)) + TwipsToWholePixels(1020, factor_),
         static_cast<int>(std::lround(content.top)) + TwipsToWholePixels(645, factor_));
}

void SettingsWindow::BuildList(QWidget* client) {
    list_ = new QListWidget(client);
    list_->setObjectName(QStringLiteral("List1"));
    list_->setGeometry(TwipRect(120, 15, 7215, 1620, factor_));
    QPalette look = list_->palette();
    look.setColor(QPalette::Base, QColor(128, 128, 128));
    look.setColor(QPalette::Text, QColor(255, 255, 0));
    look.setColor(QPalette::Disabled, QPalette::Text, QColor(192, 192, 192));
    list_->setPalette(look);
    // Nine columns filled top to bottom, scrolled sideways like a multi-column list box.
    list_->setFlow(QListView::TopToBottom);
    list_->setWrapping(true);
    list_->setUniformItemSizes(true);
    list_->setTextElideMode(Qt::ElideNone);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Both frame edges come off first, and the division rounds down so that nine columns fit: a
    // list 481 wide with a frame of 1 gives 479 / 9 = 53, and 9 * 53 = 477.
    const int columnWidth = (list_->width() - 2 * list_->frameWidth()) / kListColumns;
    list_->setGridSize(QSize(columnWidth, list_->fontMetrics().height() + 1));
    // The row is what SelectInstrument sends as the program number, so the names must stay in
    // program order.
    for (const std::string_view name : kInstrumentNames) {
        // Item texts are never mnemonics, so "Bass &Ld" keeps its ampersand.
        list_->addItem(QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size())));
    }
    // Selections only: focus alone makes an entry current without choosing it.
    connect(list_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> selected = list_->selectedItems();
        if (!selected.isEmpty()) {
            controls_.SelectInstrument(list_->row(selected.front()));
        }
    });
}

void SettingsWindow::BuildSliders(QWidget* client) {
    for (const SliderPlace& place : kSliderPlaces) {
        // The bar starts at the value controls_ already holds, so building it sends nothing.
        auto* bar = new LevelBar(controls_.sliderValue(place.slider), client);
        bar->setObjectName(QString::fromLatin1(place.name));
        const QRect barPlace =
            TwipRect(place.left, kSliderTop, kSliderWidth, kSliderHeight, factor_);
        bar->setGeometry(barPlace);
        connect(bar, &LevelBar::levelChanged, this,
                [this, slider = place.slider](int level) { controls_.MoveSlider(slider, level); });
        bars_[static_cast<int>(place.slider)] = bar;

        auto* label = new QLabel(QString::fromLatin1(place.caption), client);
        label->setObjectName(QString::fromLatin1(place.name) + QStringLiteral("Label"));
        label->adjustSize();
        const int labelTop = TwipsToWholePixels(kSliderLabelTop, factor_);
        if (place.slider == Slider::Synth) {
            // QRect::right() is the last pixel inside, hence the + 1: a bar at 168, 17 wide, ends
            // at 185, and a label 40 wide starts at 145.
            label->move(barPlace.right() + 1 - label->width(), labelTop);
            const QString tip = QStringLiteral("Master volume of the built-in synthesizer");
            label->setToolTip(tip);
            bar->setToolTip(tip);
        } else {
            label->move(barPlace.left(), labelTop);
        }
    }
}

void SettingsWindow::BuildButtons(QWidget* client) {
    QPushButton* showMap = AddButton(client, {"ShowMap", "Keyboard Map", 2010, 450}, factor_);
    QPushButton* volSet = AddButton(client, {"VolSet", "Show Volume", 2460, 435}, factor_);
    QPushButton* setKey = AddButton(client, {"SetKey", "Set Song Key", 2895, 420}, factor_);
    QPushButton* reset = AddButton(client, {"Reset", "Reset MIDI", 3315, 420}, factor_);
    close_ = AddButton(client, {"Close", "Close", 3735, 405}, factor_);

    connect(showMap, &QPushButton::clicked, this, &SettingsWindow::keyMapRequested);
    connect(volSet, &QPushButton::clicked, this, &SettingsWindow::volumeControlRequested);
    connect(setKey, &QPushButton::clicked, this, [this] {
        // Focus moves before the signal, because directly connected receivers run inside the emit
        // and may open a window.
        close_->setFocus();
        emit keySetRequested();
    });
    connect(reset, &QPushButton::clicked, this, [this] {
        reset_.RunResetButton();
        ShowResetChecks();
        close_->setFocus();
    });
    connect(close_, &QPushButton::clicked, this, &QWidget::hide);
}

// Needs menus_ filled. Device and input items are not connected here, because each one is
// connected when its set is built.
void SettingsWindow::ConnectMenus() {
    connect(menus_.devices, &QMenu::aboutToShow, this, &SettingsWindow::devicesMenuOpening);
    connect(menus_.midiInput, &QMenu::aboutToShow, this, &SettingsWindow::inputsMenuOpening);
    connect(menus_.externalSpeakers, &QAction::triggered, this,
            &SettingsWindow::externalSpeakersChosen);
    connect(menus_.internalSpeaker, &QAction::triggered, this,
            &SettingsWindow::internalSpeakerChosen);
    for (int channel = 0; channel < kChannelCount; ++channel) {
        connect(menus_.channelItems[channel], &QAction::triggered, this,
                [this, channel] { ChooseChannel(channel); });
    }
    connect(menus_.testRange, &QAction::triggered, this, &SettingsWindow::AskTestRangeAnswer);
    for (int kind = 0; kind < kResetKindCount; ++kind) {
        connect(menus_.resetItems[kind], &QAction::triggered, this, [this, kind] {
            reset_.Run(static_cast<ResetKind>(kind));
            ShowResetChecks();
        });
    }
    connect(menus_.volumeControls, &QAction::triggered, this,
            &SettingsWindow::volumeControlRequested);
    connect(menus_.midiSettings, &QAction::triggered, this,
            &SettingsWindow::soundSettingsRequested);
    connect(menus_.audioDevices, &QAction::triggered, this,
            &SettingsWindow::soundSettingsRequested);
    connect(menus_.setSongKey, &QAction::triggered, this, &SettingsWindow::keySetRequested);
    connect(menus_.keyMap, &QAction::triggered, this, &SettingsWindow::keyMapRequested);
    connect(menus_.makeSong, &QAction::triggered, this, &SettingsWindow::songMakerRequested);
    connect(menus_.faster, &QAction::triggered, this, [this] {
        parts_.tempo.Faster();
        ShowTempoChecks();
        emit settingChanged();
    });
    connect(menus_.slower, &QAction::triggered, this, [this] {
        parts_.tempo.Slower();
        ShowTempoChecks();
        emit settingChanged();
    });
    for (int page = 0; page < kHelpItemCount; ++page) {
        // Page 2, More Songs, becomes InfoWindow::MoreSongs, so the help captions and the enum
        // must keep one order.
        connect(menus_.helpItems[page], &QAction::triggered, this,
                [this, page] { emit infoWindowRequested(static_cast<InfoWindow>(page)); });
    }
}

void SettingsWindow::ShowResetChecks() {
    for (int kind = 0; kind < kResetKindCount; ++kind) {
        SetCheckMark(menus_.resetItems[kind], reset_.lastReset() == static_cast<ResetKind>(kind));
    }
}

void SettingsWindow::ShowTempoChecks() {
    const std::optional<TempoDirection> checked = parts_.tempo.checked();
    // Before the first step the optional is empty and equals neither direction, so both items stay
    // unmarked.
    SetCheckMark(menus_.faster, checked == TempoDirection::Faster);
    SetCheckMark(menus_.slower, checked == TempoDirection::Slower);
}

void SettingsWindow::AskTestRangeAnswer() {
    AskTestRange(parts_.midi, [this](const TextQuestion& question) -> std::optional<std::string> {
        bool accepted = false;
        const QString answer = QInputDialog::getText(
            this, QString::fromStdString(question.title), QString::fromStdString(question.prompt),
            QLineEdit::Normal, QString::fromStdString(question.proposed), &accepted);
        // Cancel is told apart from an empty answer: nullopt for the first, an empty string for
        // the second.
        if (!accepted) {
            return std::nullopt;
        }
        return answer.toStdString();
    });
    emit settingChanged();
}

void SettingsWindow::ChooseChannel(int channel) {
    // Must come before SelectChannel, which changes midiChannel(): going from 0 to 9 unmarks item
    // 0 first, then marks item 9. Choosing the current channel takes its mark off and puts it
    // back.
    SetCheckMark(menus_.channelItems[parts_.midi.midiChannel()], false);
    controls_.SelectChannel(channel);
    SetCheckMark(menus_.channelItems[channel], true);
}

void SettingsWindow::SetDeviceItems(const std::vector<std::string>& captions) {
    // An item may be replaced while its own triggered signal is still running, so it leaves the
    // menu at once but is deleted only when control returns to the event loop.
    for (QAction* item : deviceItems_) {
        menus_.devices->removeAction(item);
        item->deleteLater();
    }
    deviceItems_.clear();
    // The new items start without marks and tool tips, which have to be set again.
    for (int item = 0; item < static_cast<int>(captions.size()); ++item) {
        auto* action = new QAction(MenuCaption(captions[item]), menus_.devices);
        menus_.devices->insertAction(menus_.inputsSeparator, action);
        action->setObjectName(QStringLiteral("device%1").arg(item));
        connect(action, &QAction::triggered, this, [this, item] { emit deviceChosen(item); });
        deviceItems_.push_back(action);
    }
}

// Works as SetDeviceItems does, but appends, since the sub-menu holds nothing but these items.
void SettingsWindow::SetInputItems(const std::vector<std::string>& captions) {
    for (QAction* item : inputItems_) {
        menus_.midiInput->removeAction(item);
        item->deleteLater();
    }
    inputItems_.clear();
    for (int item = 0; item < static_cast<int>(captions.size()); ++item) {
        QAction* action = menus_.midiInput->addAction(MenuCaption(captions[item]));
        action->setObjectName(QStringLiteral("input%1").arg(item));
        connect(action, &QAction::triggered, this, [this, item] { emit inputChosen(item); });
        inputItems_.push_back(action);
    }
}

// At most one input is marked; an index outside the list, such as -1, clears them all.
void SettingsWindow::SetInputChecked(int item) {
    for (int each = 0; each < static_cast<int>(inputItems_.size()); ++each) {
        SetCheckMark(inputItems_[each], each == item);
    }
}

// Changes this item alone, so the caller has to unmark the earlier one; an index outside the list
// is ignored.
void SettingsWindow::SetDeviceChecked(int item, bool checked) {
    if (item >= 0 && item < static_cast<int>(deviceItems_.size())) {
        SetCheckMark(deviceItems_[item], checked);
    }
}

void SettingsWindow::SetDeviceToolTip(int item, const QString& text) {
    if (item >= 0 && item < static_cast<int>(deviceItems_.size())) {
        menus_.devices->setToolTipsVisible(true);
        deviceItems_[item]->setToolTip(text);
    }
}

void SettingsWindow::SetInternalSpeakerItemVisible(bool visible) {
    menus_.internalSpeaker->setVisible(visible);
}

void SettingsWindow::SetSpeakerChecks(bool external, bool internal) {
    SetCheckMark(menus_.externalSpeakers, external);
    SetCheckMark(menus_.internalSpeaker, internal);
}

// MIDI Input goes out of reach together with Devices, which holds it; the sliders and buttons stay
// as they are.
void SettingsWindow::ShowMidiControls(bool shown) {
    list_->setEnabled(shown);
    menus_.devices->menuAction()->setVisible(shown);
    menus_.resets->menuAction()->setVisible(shown);
}

void SettingsWindow::ShowSelectedInstrument(int index) {
    // Without the blocker the new row would be reported to SelectInstrument, which calls this
    // method again. It silences the list only, so settingChanged still goes out.
    const QSignalBlocker quiet(list_);
    list_->setCurrentRow(index);
    emit settingChanged();
}

void SettingsWindow::ShowSliderValue(Slider slider, int value) {
    LevelBar* bar = bars_[static_cast<int>(slider)];
    // Keeps a level set here from coming back to MoveSlider as a user's move.
    const QSignalBlocker quiet(bar);
    bar->setLevel(value);
    emit settingChanged();
}

void SettingsWindow::closeEvent(QCloseEvent* event) {
    // Ignoring the event stops Qt from closing the window; hiding it keeps widgets and values for
    // the next show.
    event->ignore();
    hide();
}

bool SettingsWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && IsCharacter(*static_cast<QKeyEvent*>(event))) {
        hide();
        // The key is swallowed, so the list does not search by it and Space does not press a
        // focused button.
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

void SettingsWindow::ShowWithFocusOnClose() {
    show();
    // show() alone does nothing for a window already visible, so it is also raised and activated.
    raise();
    activateWindow();
    close_->setFocus();
}

}  // namespace rollavox
