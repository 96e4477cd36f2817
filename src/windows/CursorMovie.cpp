#include "windows/CursorMovie.h"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <limits>

namespace rollavox {
namespace {

constexpr double kMsPerJiffy = 1000.0 / 60.0;

QPixmap ToPixmap(const CursorFrame& frame) {
    QImage image(frame.width, frame.height, QImage::Format_ARGB32);
    for (int y = 0; y < frame.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::copy_n(frame.argb.begin() + static_cast<std::ptrdiff_t>(y) * frame.width, frame.width,
                    line);
    }
    return QPixmap::fromImage(image);
}

}  // namespace

std::shared_ptr<const CursorMovie> MakeCursorMovie(const AnimatedCursor& cursor) {
    auto movie = std::make_shared<CursorMovie>();
    for (const CursorFrame& frame : cursor.frames) {
        movie->frames.push_back(ToPixmap(frame));
        movie->size = movie->size.expandedTo(QSize(frame.width, frame.height));
    }
    for (const AnimatedCursor::Step& step : cursor.steps) {
        // A step of no time would stall the clock on it.
        const auto ms = std::max<qint64>(1, qRound64(step.jiffies * kMsPerJiffy));
        movie->steps.push_back({step.frame, ms});
        movie->loopMs += ms;
    }
    return movie;
}

CursorMovieWidget::CursorMovieWidget(std::shared_ptr<const CursorMovie> movie, QWidget* parent)
    : QWidget(parent), movie_(std::move(movie)), frame_(movie_->steps.front().frame) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    resize(movie_->size);
    CursorMovieClock& clock = CursorMovieClock::Of(*parent);
    bornMs_ = clock.nowMs();
    clock.Add(*this);
}

qint64 CursorMovieWidget::AdvanceTo(qint64 nowMs) {
    // Where the loop stands, so a window that was hidden for long takes up at once.
    qint64 at = (nowMs - bornMs_) % movie_->loopMs;
    for (const CursorMovie::Step& step : movie_->steps) {
        if (at < step.ms) {
            if (step.frame != frame_) {
                frame_ = step.frame;
                update();
            }
            return nowMs + step.ms - at;
        }
        at -= step.ms;
    }
    return nowMs + 1;  // not reached: the steps fill the loop
}

void CursorMovieWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.drawPixmap(0, 0, movie_->frames[frame_]);
}

CursorMovieClock& CursorMovieClock::Of(QWidget& parent) {
    if (auto* clock = parent.findChild<CursorMovieClock*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *clock;
    }
    return *new CursorMovieClock(parent);
}

CursorMovieClock::CursorMovieClock(QWidget& parent) : QObject(&parent), parent_(parent) {
    elapsed_.start();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &CursorMovieClock::Fire);
    parent_.installEventFilter(this);
}

void CursorMovieClock::Add(CursorMovieWidget& widget) {
    widgets_.emplace_back(&widget);
    Fire();
}

void CursorMovieClock::Fire() {
    std::erase_if(widgets_, [](const QPointer<CursorMovieWidget>& w) { return w.isNull(); });
    if (widgets_.empty() || !parent_.isVisible()) {
        timer_.stop();
        return;
    }
    const qint64 now = nowMs();
    qint64 next = std::numeric_limits<qint64>::max();
    for (const QPointer<CursorMovieWidget>& widget : widgets_) {
        next = std::min(next, widget->AdvanceTo(now));
    }
    timer_.start(static_cast<int>(std::clamp<qint64>(next - nowMs(), 0, 60'000)));
}

bool CursorMovieClock::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &parent_ && event->type() == QEvent::Show) {
        Fire();
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace rollavox
