#pragma once

#include "playback/NoteVoice.h"

namespace rollavox {

// The on-screen piano played with the mouse: a key's note sounds until the button comes up.
class OnScreenKeys {
  public:
    explicit OnScreenKeys(NoteVoice& voice) : voice_(voice) {}

    void Press(int keyIndex);
    void Release(int keyIndex);

  private:
    NoteVoice& voice_;
};

}  // namespace rollavox
