#pragma once

#include <QObject>

#include "playback/InputKeyboard.h"
#include "sound/MidiInput.h"

namespace rollavox {

// Carries the notes of an input port from the port's own thread to the user-interface thread,
// where the keyboard plays them; nothing of the windows or the player is touched on the port's
// thread. Notes still on their way when their port closes are dropped, so none is left sounding.
class InputHandOver {
  public:
    explicit InputHandOver(InputKeyboard& keyboard) : keyboard_(keyboard) {}

    // For the port about to open; called on the user-interface thread.
    MidiInputPorts::Deliver Receiver();
    // The port has closed: its notes still on their way are dropped, those it held let go.
    void Closed();

  private:
    InputKeyboard& keyboard_;
    // The notes' calls are queued to it, so they go with it.
    QObject context_;
    // Counts the ports opened; read and written on the user-interface thread only.
    int session_ = 0;
};

}  // namespace rollavox
