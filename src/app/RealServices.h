#pragma once

#include <memory>

#include "app/AppServices.h"
#include "app/Launcher.h"
#include "app/QtDialogs.h"
#include "app/QtOneShotTimer.h"
#include "sound/devices/DeviceMidiBackend.h"
#include "sound/devices/PortInputs.h"
#include "sound/tone/ToneDevice.h"

namespace rollavox {

// The system as the real program meets it: the synthesizer and MIDI ports, the MIDI inputs, the
// speaker tone, message boxes, the file dialog, the desktop's programs, the steady clock and window
// timers.
class RealServices {
  public:
    RealServices();
    AppServices services();
    const DeviceMidiBackend& midiBackend() const { return midiBackend_; }
    tone::ToneDevice& tone() { return *tone_; }

  private:
    DeviceMidiBackend midiBackend_;
    PortInputs midiInput_;
    std::unique_ptr<tone::ToneDevice> tone_;
    QtDialogs dialogs_;
    Launcher launcher_;
    SteadyClock clock_;
    QtTimerFactory timers_{clock_};
};

// The program's files for this executable and user, the user's folder set up on the way; what
// went wrong is told on the line given.
ProgramFiles FindProgramFiles(const std::function<void(const std::string&)>& tell);

}  // namespace rollavox
