#pragma once

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <array>

#include "settings/MidiReset.h"

namespace rollavox {

inline constexpr int kChannelCount = 16;
inline constexpr int kHelpItemCount = 4;

// The settings window's menu bar, in order: Devices, Speaker, Channels (hidden), Test Range,
// Reset MIDI, Settings, Songs, Tempo, Help. The Devices items come from the output choice, put
// before the "MIDI Input" sub-menu, whose items come from the input choice.
struct SettingsMenus {
    QMenu* devices = nullptr;
    QAction* inputsSeparator = nullptr;
    QMenu* midiInput = nullptr;
    QMenu* speaker = nullptr;
    QAction* externalSpeakers = nullptr;
    QAction* internalSpeaker = nullptr;
    QMenu* channels = nullptr;
    std::array<QAction*, kChannelCount> channelItems{};
    QAction* testRange = nullptr;
    QMenu* resets = nullptr;
    std::array<QAction*, kResetKindCount> resetItems{};
    QAction* volumeControls = nullptr;
    QAction* midiSettings = nullptr;
    QAction* setSongKey = nullptr;
    QAction* keyMap = nullptr;
    QAction* audioDevices = nullptr;
    QAction* makeSong = nullptr;
    QAction* faster = nullptr;
    QAction* slower = nullptr;
    std::array<QAction*, kHelpItemCount> helpItems{};
};

SettingsMenus BuildSettingsMenus(QMenuBar* bar);

// Only a checked item is checkable, so a click never toggles a mark by itself: the marks show
// what the program decided, also when a click changed nothing.
void SetCheckMark(QAction* action, bool checked);

// A caption from a device or a file, with its ampersands shown as they are.
QString MenuCaption(const std::string& text);

}  // namespace rollavox
