#pragma once

#include <QElapsedTimer>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <vector>

#include "windows/AnimatedCursor.h"

namespace rollavox {

// An animated cursor ready to draw: its frames as pictures and its steps in milliseconds.
struct CursorMovie {
    struct Step {
        int frame;
        qint64 ms;
    };
    std::vector<QPixmap> frames;
    std::vector<Step> steps;
    qint64 loopMs = 0;
    QSize size;
};

std::shared_ptr<const CursorMovie> MakeCursorMovie(const AnimatedCursor& cursor);

class CursorMovieClock;

// A small window that plays an animated cursor where it is put, from its first frame on, at
// the cursor's own rates. Clicks go through it to what lies beneath.
class CursorMovieWidget final : public QWidget {
    Q_OBJECT

  public:
    CursorMovieWidget(std::shared_ptr<const CursorMovie> movie, QWidget* parent);

    // Shows the frame due at `nowMs` on the clock of its parent; when the next frame is due.
    qint64 AdvanceTo(qint64 nowMs);
    int frame() const { return frame_; }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::shared_ptr<const CursorMovie> movie_;
    qint64 bornMs_;
    int frame_;
};

// One timer for every cursor playing on a window, woken only when one of them changes frame,
// so that a trail of many cursors repaints a few times a second, all at once. It stops while
// the window is hidden and takes up again when it is shown.
class CursorMovieClock final : public QObject {
    Q_OBJECT

  public:
    // The parent's clock, made on first use.
    static CursorMovieClock& Of(QWidget& parent);

    qint64 nowMs() const { return elapsed_.elapsed(); }
    void Add(CursorMovieWidget& widget);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit CursorMovieClock(QWidget& parent);
    void Fire();

    QWidget& parent_;
    QElapsedTimer elapsed_;
    QTimer timer_;
    std::vector<QPointer<CursorMovieWidget>> widgets_;
};

}  // namespace rollavox
