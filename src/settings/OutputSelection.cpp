#include "settings/OutputSelection.h"

#include "sound/MidiResult.h"

namespace rollavox {
namespace {

const std::string kDevicesMayBeBusy =
    ", the devices may be in use, not working, or not present. Click YES to view the desktop's "
    "sound settings and continue, click NO to continue, ";
const std::string kOfferSpeaker = "using internal PC speaker for melody only.";
const std::string kOfferPort = "using MIDI port ";
const std::string kOfferSilence = "without sound until a device is chosen in the Devices menu.";

// An ALSA port's name ends in its client and port numbers (" 24:0"), which the system may give
// out anew when a device is plugged in again.
std::string_view WithoutPortNumbers(std::string_view name) {
    const std::size_t space = name.rfind(' ');
    if (space == std::string_view::npos) {
        return name;
    }
    const std::string_view numbers = name.substr(space + 1);
    const std::size_t colon = numbers.find(':');
    const bool digitsAroundColon =
        colon != std::string_view::npos && colon > 0 && colon + 1 < numbers.size() &&
        numbers.find_first_not_of("0123456789:") == std::string_view::npos &&
        numbers.find(':', colon + 1) == std::string_view::npos;
    return digitsAroundColon ? name.substr(0, space) : name;
}

}  // namespace

void OutputSelection::ListDevices() {
    portNames_ = parts_.backend.OutputPortNames();
    portsListed_ = true;
    ShowDeviceItems();
}

void OutputSelection::ListMapperOnly() {
    ShowDeviceItems();
}

void OutputSelection::ListPortsOnce() {
    if (!portsListed_) {
        ListDevices();
    }
}

void OutputSelection::ShowDeviceItems() {
    std::vector<std::string> captions{kMapperCaption};
    captions.insert(captions.end(), portNames_.begin(), portNames_.end());
    parts_.menus.SetDeviceItems(captions);
    if (deviceSelected_) {
        parts_.menus.SetDeviceChecked(midiDeviceId_ + 1, true);
    }
    if (!SpeakerFamily()) {
        parts_.menus.SetInternalSpeakerItemVisible(false);
    }
}

std::optional<int> OutputSelection::ItemOf(std::string_view caption) const {
    if (caption == kMapperCaption) {
        return 0;
    }
    std::optional<int> renumbered;
    int renumberedCount = 0;
    for (int device = 0; device < deviceCount(); ++device) {
        if (portNames_[device] == caption) {
            return device + 1;
        }
        if (WithoutPortNumbers(portNames_[device]) == WithoutPortNumbers(caption)) {
            renumbered = device + 1;
            ++renumberedCount;
        }
    }
    // Only a port that cannot be taken for another.
    return renumberedCount == 1 ? renumbered : std::nullopt;
}

std::string OutputSelection::selectedCaption() const {
    return (midiDeviceId_ >= 0 && midiDeviceId_ < deviceCount()) ? portNames_[midiDeviceId_]
                                                                 : kMapperCaption;
}

void OutputSelection::SelectDevice(int item) {
    parts_.menus.SetDeviceChecked(midiDeviceId_ + 1, false);
    parts_.menus.SetDeviceChecked(item, true);
    deviceSelected_ = true;
    midiDeviceId_ = item - 1;
    const std::string portName =
        (midiDeviceId_ >= 0 && midiDeviceId_ < deviceCount()) ? portNames_[midiDeviceId_] : "";
    const int result = parts_.midi.OpenMidiPort(midiDeviceId_, portName);
    if (result == midi_result::kOk) {
        parts_.controls.ResendInstrument();
        SwitchToMidi();
        parts_.controls.ResetChannelSliders();
    } else {
        OpenFailed(result);
    }
}

// Neither answer ends the program: a machine without an audio server still shows the words and
// keys, and may have an external port. Yes only adds the sound settings.
void OutputSelection::OpenFailed(int result) {
    midiOpenFailed_ = true;
    if (!SpeakerFamily() && midiDeviceId_ < 0) {
        ListPortsOnce();
    }
    // A failed port falls back to silence, not to another port, so the question comes at most
    // twice.
    const bool portFallback = !SpeakerFamily() && midiDeviceId_ < 0 && deviceCount() > 0;
    const std::string outcome = SpeakerFamily() ? kOfferSpeaker
                                : portFallback  ? kOfferPort + portNames_.front() + "."
                                                : kOfferSilence;
    if (parts_.dialogs.AskYesNo("Couldn't open MIDI, Return Code " + std::to_string(result) +
                                kDevicesMayBeBusy + outcome)) {
        if (!parts_.startSoundSettings()) {
            parts_.dialogs.ShowMessage("No sound settings program was found on this system.");
        }
    }
    if (SpeakerFamily()) {
        SwitchToSpeaker();
    } else if (portFallback) {
        SelectDevice(1);
    }
    // Otherwise the port stays closed and what is sent to it goes nowhere, until the Devices menu
    // opens a device.
}

void OutputSelection::SwitchToMidi() {
    if (!SpeakerFamily()) {
        return;
    }
    if (midiOpenFailed_) {
        parts_.dialogs.ShowMessage(
            "MIDI test failed, only the internal PC speaker is available if it exists.",
            "Speaker Error");
        return;
    }
    parts_.menus.SetSpeakerChecks(true, false);
    UseSpeaker(false);
    parts_.tone.StopTone();
    parts_.menus.ShowMidiControls(true);
}

void OutputSelection::SwitchToSpeaker() {
    parts_.menus.SetSpeakerChecks(false, true);
    parts_.menus.ShowMidiControls(false);
    UseSpeaker(true);
    parts_.midi.AllNotesOff();
}

// A song that plays goes on on the output now chosen, from the step it has reached.
void OutputSelection::UseSpeaker(bool speaker) {
    if (parts_.state.pcSpeakerMode == speaker) {
        return;
    }
    parts_.state.pcSpeakerMode = speaker;
    parts_.player.OutputSwitched();
}

}  // namespace rollavox
