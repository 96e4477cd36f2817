#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/OsVersion.h"
#include "playback/PlaybackState.h"
#include "playback/SongPlayer.h"
#include "sound/MidiOut.h"
#include "sound/ToneOut.h"

namespace rollavox {

// The Devices and Speaker menus, the instrument list's enabling, as the output choice sets them.
class OutputMenusView {
  public:
    virtual ~OutputMenusView() = default;
    // Item 0 is "MIDI Mapper"; item k >= 1 is device k - 1.
    virtual void SetDeviceItems(const std::vector<std::string>& captions) = 0;
    virtual void SetDeviceChecked(int item, bool checked) = 0;
    virtual void SetInternalSpeakerItemVisible(bool visible) = 0;
    virtual void SetSpeakerChecks(bool external, bool internal) = 0;
    // MIDI output: instrument list enabled, Devices and Reset MIDI menus shown.
    virtual void ShowMidiControls(bool shown) = 0;
};

// What a device change asks of the instrument list and the channel sliders.
class ChannelControls {
  public:
    virtual ~ChannelControls() = default;
    // The program change of the selected instrument; nothing while none is selected.
    virtual void ResendInstrument() = 0;
    // Mod 0, Pitch 64, Rev 0, Cho 0; a slider that moves sends its message.
    virtual void ResetChannelSliders() = 0;
};

// Modal questions and messages, titled with the program's name unless a title is given.
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // Yes first and default; answers true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
    virtual void ShowMessage(const std::string& text, const std::string& title = {}) = 0;
};

struct OutputSelectionParts {
    MidiOut& midi;
    MidiBackend& backend;
    ToneOut& tone;
    PlaybackState& state;
    SongPlayer& player;
    const OsVersion& os;
    OutputMenusView& menus;
    ChannelControls& controls;
    Dialogs& dialogs;
    // Starts the desktop's sound settings program; false when there is none.
    std::function<bool()> startSoundSettings;
};

// The choice of MIDI device, and of MIDI or speaker output, with what a failed open leads to.
class OutputSelection {
  public:
    static constexpr const char* kMapperCaption = "MIDI Mapper";

    explicit OutputSelection(OutputSelectionParts parts) : parts_(std::move(parts)) {}

    // Fills the Devices menu with every port the system has now and hides the speaker item
    // where there is no speaker family.
    void ListDevices();
    // The same without asking the system for its ports, which takes a while: the Devices menu
    // holds "MIDI Mapper" alone until ListPortsOnce.
    void ListMapperOnly();
    // Lists the ports when they have not been listed yet: when the Devices menu opens, for a
    // remembered port, and before a failed open falls back to the first port.
    void ListPortsOnce();
    void SelectDevice(int item);
    void SwitchToMidi();
    void SwitchToSpeaker();

    // The Devices item of a caption ("MIDI Mapper" or a port's name), also of the one port whose
    // name differs only in its ALSA client and port numbers; nothing when none shows it.
    std::optional<int> ItemOf(std::string_view caption) const;
    // The caption of the item last selected.
    std::string selectedCaption() const;

    int deviceCount() const { return static_cast<int>(portNames_.size()); }
    int midiDeviceId() const { return midiDeviceId_; }
    bool midiOpenFailed() const { return midiOpenFailed_; }

  private:
    void ShowDeviceItems();
    void OpenFailed(int result);
    void UseSpeaker(bool speaker);
    bool SpeakerFamily() const { return parts_.os.WindowsPlatform() == OsVersion::kSpeakerFamily; }

    OutputSelectionParts parts_;
    std::vector<std::string> portNames_;
    bool portsListed_ = false;
    bool deviceSelected_ = false;
    int midiDeviceId_ = -1;
    bool midiOpenFailed_ = false;
};

}  // namespace rollavox
