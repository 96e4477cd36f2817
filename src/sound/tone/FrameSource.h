#pragma once

#include <span>

namespace rollavox::tone {

// Something that fills mono float frames on the audio thread: it must not block or allocate.
class FrameSource {
  public:
    virtual void Fill(std::span<float> frames) noexcept = 0;

  protected:
    ~FrameSource() = default;
};

}  // namespace rollavox::tone
