#pragma once

#include "sound/ToneOut.h"

namespace rollavox::tone {

enum class ToneOutKind { PcSpeaker, SquareWave };

// A tone output on real hardware.
//
// Ending the program: the destructor stops the tone (after its fade, on the sound card). A
// tone left on the PC speaker would go on sounding after the program has gone, so on SIGINT
// or SIGTERM the program should, in its handler, call SilenceNow() (which is
// async-signal-safe) and then leave by the normal way out (e.g. a self-pipe that makes the
// event loop quit), so that the destructors still run.
class ToneDevice : public ToneOut {
  public:
    virtual ToneOutKind kind() const = 0;
    // False when the output could not be opened; every call is then harmless and silent.
    virtual bool ok() const = 0;
    // Stops the tone without locking or allocating; safe in a signal handler.
    virtual void SilenceNow() noexcept = 0;
};

}  // namespace rollavox::tone
