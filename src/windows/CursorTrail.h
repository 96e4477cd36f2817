#pragma once

namespace rollavox {

// The trail of animated cursors that crosses the start screen: one more cursor each tick,
// 29 pixels apart, in a top row and then a second row 420 x factor pixels down, until the
// tick count passes 48 x factor.
class CursorTrail {
  public:
    struct Step {
        int x;
        int y;
        bool last;  // the animation ends with this cursor
    };

    explicit CursorTrail(double factor);

    Step Tick();
    bool running() const { return running_; }

  private:
    double factor_;
    int cursorX_;
    int cursorY_ = 0;
    int motionTicks_ = 0;
    bool running_ = true;
};

}  // namespace rollavox
