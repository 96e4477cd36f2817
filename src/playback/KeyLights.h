#pragma once

namespace rollavox {

// The lit look of the on-screen keys. Notes without a key are ignored.
class KeyLights {
  public:
    virtual ~KeyLights() = default;
    virtual void LightKey(int note) = 0;
    virtual void UnlightKey(int note) = 0;
    virtual void UnlightAllKeys() = 0;
};

}  // namespace rollavox
