#include "windows/CursorMovie.h"

#include <QEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <limits>

namespace rollavox {
namespace {

constexpr double kMsPerJiffy = 1000.0 / 60.0;
constexpr qint64 kBirthGrainMs = 50;

QPixmap ToPixmap(const CursorFrame& frame) {
    QImage image(frame.width, frame.height, QImage::Format_ARGB32);
    for (int y = 0; y < frame.height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        std::copy_n(frame.argb.begin() + static_cast<std::ptrdiff_t>(y) * frame.width, frame.width,
                    line);
    }
    return QPixmap::fromImage(image);
}

// The frame a cursor shows at `nowMs`, and when it changes next.
std::pair<int, qint64> FrameAt(const CursorMovieLayer::Cursor& cursor, qint64 nowMs) {
    // Where the loop stands, so a window that was hidden for long takes up at once.
    qint64 at = (nowMs - cursor.bornMs) % cursor.movie->loopMs;
    for (const CursorMovie::Step& step : cursor.movie->steps) {
        if (at < step.ms) {
            return {step.frame, nowMs + step.ms - at};
        }
        at -= step.ms;
    }
    return {cursor.frame, nowMs + 1};  // not reached: the steps fill the loop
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

CursorMovieLayer& CursorMovieLayer::Of(QWidget& window) {
    if (auto* layer = window.findChild<CursorMovieLayer*>(QString(), Qt::FindDirectChildrenOnly)) {
        return *layer;
    }
    return *new CursorMovieLayer(window);
}

std::vector<CursorMovieLayer::Cursor> CursorMovieLayer::CursorsOn(const QWidget& window) {
    const auto* layer =
        window.findChild<const CursorMovieLayer*>(QString(), Qt::FindDirectChildrenOnly);
    return layer != nullptr ? layer->cursors() : std::vector<Cursor>{};
}

CursorMovieLayer::CursorMovieLayer(QWidget& window) : QWidget(&window), window_(window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(window.rect());
    elapsed_.start();
    timer_.setSingleShot(true);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, &CursorMovieLayer::Fire);
    window_.installEventFilter(this);
    show();
}

int CursorMovieLayer::Add(std::shared_ptr<const CursorMovie> movie, QPoint at) {
    // Born on the layer's grain: cursors put down a few milliseconds apart change frame in one
    // wake and one repaint, not one each, and the eye cannot tell.
    const qint64 born = (nowMs() + kBirthGrainMs / 2) / kBirthGrainMs * kBirthGrainMs;
    const int frame = movie->steps.front().frame;
    cursors_.push_back({nextId_, std::move(movie), at, born, frame});
    // Above whatever the window was given since.
    raise();
    update(cursors_.back().rect());
    Fire();
    return nextId_++;
}

bool CursorMovieLayer::Remove(int id) {
    const auto found = std::find_if(cursors_.begin(), cursors_.end(),
                                    [id](const Cursor& cursor) { return cursor.id == id; });
    if (found == cursors_.end()) {
        return false;
    }
    update(found->rect());
    cursors_.erase(found);
    return true;
}

qint64 CursorMovieLayer::AdvanceTo(qint64 nowMs) {
    qint64 next = std::numeric_limits<qint64>::max();
    for (Cursor& cursor : cursors_) {
        const auto [frame, changes] = FrameAt(cursor, nowMs);
        if (frame != cursor.frame) {
            cursor.frame = frame;
            update(cursor.rect());
        }
        next = std::min(next, changes);
    }
    return next;
}

void CursorMovieLayer::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    // In the order they were put down, so a later cursor lies over the one before it.
    for (const Cursor& cursor : cursors_) {
        if (event->region().intersects(cursor.rect())) {
            painter.drawPixmap(cursor.at, cursor.movie->frames[cursor.frame]);
        }
    }
}

void CursorMovieLayer::Fire() {
    if (cursors_.empty() || !window_.isVisible()) {
        timer_.stop();
        return;
    }
    const qint64 next = AdvanceTo(nowMs());
    timer_.start(static_cast<int>(std::clamp<qint64>(next - nowMs(), 0, 60'000)));
}

bool CursorMovieLayer::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &window_) {
        if (event->type() == QEvent::Show) {
            Fire();
        } else if (event->type() == QEvent::Resize) {
            setGeometry(window_.rect());
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace rollavox
