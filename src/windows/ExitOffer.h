#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

#include "platform/Clock.h"
#include "windows/PointerShape.h"
#include "windows/Ticker.h"

namespace rollavox {

// What the exit offer's window shows for the countdown.
class ExitOfferView {
  public:
    virtual ~ExitOfferView() = default;
    virtual void ShowCaption(const std::string& caption) = 0;
    virtual void ShowPointer(PointerShape pointer) = 0;
    virtual void ShowCloser() = 0;
    virtual void ShowOrderForm() = 0;
    virtual void ShowMoreSongs() = 0;
};

struct ExitOfferParts {
    ExitOfferView& view;
    const MonotonicClock& clock;
    // The window's one-second countdown timer.
    OneShotTimer& endAdTimer;
    // Ends the program at once.
    std::function<void()> endProgram;
};

// The offer shown on the way out. Counting: the caption counts 10 down to 1, one a second, and
// the program ends on the tenth tick. Stopped (by "Order Form", "More Songs" or a first attempt
// to close the window): the Exit label shows, nothing counts, and the program ends on Exit or
// on the next attempt to close.
class ExitOffer {
  public:
    static constexpr std::string_view kCaption = "Exiting: Please Stand By...";
    static constexpr int kTicks = 10;
    static constexpr std::chrono::milliseconds kInterval{1000};

    explicit ExitOffer(ExitOfferParts parts);

    // The window has loaded: the countdown begins.
    void Start();
    void OrderClicked();
    void SongsClicked();
    void CloserClicked();
    // The window never closes itself; this says what an attempt to close it does instead.
    void CloseRequested();

    bool counting() const { return endAd_.running(); }

  private:
    void Tick();
    void StopCounting();
    void ShowCloser();
    void End();

    ExitOfferParts parts_;
    Ticker endAd_;
    PointerShape pointer_ = PointerShape::Default;
    int exitTicks_ = 0;
    bool closerVisible_ = false;
};

}  // namespace rollavox
