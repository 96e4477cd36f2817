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

}  // namespace

void OutputSelection::ListDevices() {
    portNames_ = parts_.backend.OutputPortNames();
    std::vector<std::string> captions{kMapperCaption};
    captions.insert(captions.end(), portNames_.begin(), portNames_.end());
    parts_.menus.SetDeviceItems(captions);
    if (!SpeakerFamily()) {
        parts_.menus.SetInternalSpeakerItemVisible(false);
    }
}

void OutputSelection::SelectDevice(int item) {
    parts_.menus.SetDeviceChecked(midiDeviceId_ + 1, false);
    parts_.menus.SetDeviceChecked(item, true);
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
