#pragma once

#include <QLabel>
#include <QWidget>
#include <optional>

#include "windows/CursorTrail.h"
#include "windows/PointerShape.h"
#include "windows/Ticker.h"

namespace rollavox {

class ClickLabel;
class IntroFx;
class DrawnPicture;

struct OpeningWindowParts {
    IntroFx& fx;
    const MonotonicClock& clock;
    // The Motion timer, which lays the cursor trail.
    OneShotTimer& motionTimer;
};

// The start screen: the program's name, the piano picture and START, HELP, EXIT, MORE SONGS
// and ORDER FORM on grey, full screen and without a frame. From its first showing a trail of
// animated cursors crosses it, one more every 200 ms, under the hourglass pointer. It reports
// the labels' clicks; EXIT, like any other close, releases the last cursor and its window.
class OpeningWindow final : public QWidget {
    Q_OBJECT

  public:
    static constexpr std::chrono::milliseconds kMotionInterval{200};

    explicit OpeningWindow(OpeningWindowParts parts, QWidget* parent = nullptr);

    // True while the cursor trail is still being laid.
    bool animationRunning() const { return motion_.running(); }
    // The intro tune's turn of the pointer, between the arrow with hourglass and the hourglass.
    void AlternatePointer();
    PointerShape pointer() const { return pointer_; }
    // The screen's scale factor, once the window has been shown.
    double factor() const { return factor_; }
    // What a click on START does, also for a song named when the program starts.
    void StartClicked();

  signals:
    void activated();
    // The trail has stopped and the window has hidden itself.
    void startClicked();
    void helpClicked();
    void moreSongsClicked();
    void orderFormClicked();
    // EXIT or any other close: first `closing` (the output port is closed), then the window
    // lets go of the last cursor and its window, then `closed` (the exit offer follows), and
    // the window hides.
    void closing();
    void closed();

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void LayOut(QSize screenSize);
    void MotionTick();
    void SetPointer(PointerShape pointer);

    IntroFx& fx_;
    Ticker motion_;
    std::optional<CursorTrail> trail_;
    PointerShape pointer_ = PointerShape::Default;
    double factor_ = 1.0;
    QPoint trailOrigin_;  // the top left of the content area, where the trail's places count from
    DrawnPicture* photo_;
    QLabel* header_;
    ClickLabel* start_;
    ClickLabel* help_;
    ClickLabel* exit_;
    ClickLabel* moreSongs_;
    ClickLabel* orderForm_;
    bool loaded_ = false;
};

}  // namespace rollavox
