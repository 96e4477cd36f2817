/*
 * Fills a menu bar in one pass and returns pointers to the parts that the settings window
 * connects, marks or hides later. Qt owns what is built: the bar owns its menus and the menus own
 * their items, so the returned pointers last no longer than the bar. No signal is connected here.
 * SetCheckMark and MenuCaption serve the window afterwards, when marks change and names from
 * outside become items.
 */
#include "settings/SettingsMenus.h"

namespace rollavox {
namespace {

QMenu* AddMenu(QMenuBar* bar, const char* name, const QString& caption) {
    QMenu* menu = bar->addMenu(caption);
    menu->setObjectName(QString::fromLatin1(name));
    return menu;
}

QAction* AddItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* item = menu->addAction(caption);
    item->setObjectName(QString::fromLatin1(name));
    return item;
}

}  // namespace

SettingsMenus BuildSettingsMenus(QMenuBar* bar) {
    SettingsMenus menus;
    menus.devices = AddMenu(bar, "midi_devices", QStringLiteral("Devices"));
    // Stays as the fixed point before which device items are inserted, so they land above MIDI
    // Input however often they are replaced.
    menus.inputsSeparator = menus.devices->addSeparator();
    menus.midiInput = menus.devices->addMenu(QStringLiteral("MIDI Input"));
    menus.midiInput->setObjectName(QStringLiteral("midi_input"));

    menus.speaker = AddMenu(bar, "Speaker", QStringLiteral("Speaker"));
    menus.externalSpeakers = AddItem(menus.speaker, "All", QStringLiteral("External Speakers"));
    menus.internalSpeaker =
        AddItem(menus.speaker, "Internal", QStringLiteral("Internal PC Speaker"));

    menus.channels = AddMenu(bar, "ChannelOption", QStringLiteral("Channels"));
    // Hiding the menu's own action takes its title off the bar; the items and their marks go on
    // existing.
    menus.channels->menuAction()->setVisible(false);
    // Index and object name count from 0, the caption from 1: channel 9 is named chan9 and reads
    // 10.
    for (int channel = 0; channel < kChannelCount; ++channel) {
        menus.channelItems[channel] = menus.channels->addAction(QString::number(channel + 1));
        menus.channelItems[channel]->setObjectName(QStringLiteral("chan%1").arg(channel));
    }

    menus.testRange = bar->addAction(QStringLiteral("Test Range"));
    menus.testRange->setObjectName(QStringLiteral("base"));

    menus.resets = AddMenu(bar, "SysExOption", QStringLiteral("Reset MIDI"));
    const std::array<QString, kResetKindCount> resetCaptions = {
        QStringLiteral("General MIDI Reset"), QStringLiteral("Roland GS Reset"),
        QStringLiteral("Yamaha XG Reset")};
    // The index is later cast to ResetKind, so the captions must stand in the order of that enum.
    for (int kind = 0; kind < kResetKindCount; ++kind) {
        menus.resetItems[kind] = menus.resets->addAction(resetCaptions[kind]);
        menus.resetItems[kind]->setObjectName(QStringLiteral("RstSysEx%1").arg(kind));
    }

    QMenu* settings = AddMenu(bar, "showcontrols", QStringLiteral("Settings"));
    // The caption's spelling is the one users know the item by.
    menus.volumeControls = AddItem(settings, "showvol", QStringLiteral("Volume Contols"));
    menus.midiSettings = AddItem(settings, "showmidi", QStringLiteral("MIDI Settings"));
    menus.setSongKey = AddItem(settings, "showkey", QStringLiteral("Set Song Key"));
    menus.keyMap = AddItem(settings, "showkeymap", QStringLiteral("Key Map"));
    menus.audioDevices = AddItem(settings, "showaudio", QStringLiteral("Audio Devices"));

    QMenu* songs = AddMenu(bar, "songs", QStringLiteral("Songs"));
    menus.makeSong = AddItem(songs, "makesong", QStringLiteral("Make a Song..."));

    QMenu* tempo = AddMenu(bar, "Tempo", QStringLiteral("Tempo"));
    menus.faster = AddItem(tempo, "Faster", QStringLiteral("Faster"));
    menus.slower = AddItem(tempo, "Slower", QStringLiteral("Slower"));

    QMenu* help = AddMenu(bar, "showhelp", QStringLiteral("Help"));
    const std::array<QString, kHelpItemCount> helpCaptions = {
        QStringLiteral("Program"), QStringLiteral("Sound"), QStringLiteral("More Songs"),
        QStringLiteral("Contact Info")};
    // Object names count from 1 here, so page 0 is named showhelp1.
    for (int page = 0; page < kHelpItemCount; ++page) {
        menus.helpItems[page] = help->addAction(helpCaptions[page]);
        menus.helpItems[page]->setObjectName(QStringLiteral("showhelp%1").arg(page + 1));
    }
    return menus;
}

void SetCheckMark(QAction* action, bool checked) {
    // Checkable goes first, so that the item can carry a mark by the time one is set.
    action->setCheckable(checked);
    action->setChecked(checked);
}

QString MenuCaption(const std::string& text) {
    // Qt takes a single ampersand as a mnemonic mark: R&D becomes R&&D and is shown as R&D.
    return QString::fromStdString(text).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

}  // namespace rollavox
