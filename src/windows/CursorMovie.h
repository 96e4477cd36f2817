#pragma once

#include <QElapsedTimer>
#include <QPixmap>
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

// Every animated cursor put on a window, played on one clear layer above the window's other
// children, each from its first frame at the cursor's own rates. One timer wakes only when a
// cursor changes frame and one paint draws all that changed, so a trail of a hundred cursors
// costs a few repaints a second; a widget per cursor cost a paint of each neighbour it overlaps
// too. It stops while the window is hidden and takes up again when it is shown. Clicks go
// through it to what lies beneath.
class CursorMovieLayer final : public QWidget {
    Q_OBJECT

  public:
    struct Cursor {
        int id;
        std::shared_ptr<const CursorMovie> movie;
        QPoint at;  // its top left, in pixels of the window
        qint64 bornMs;
        int frame;
        QRect rect() const { return {at, movie->size}; }
    };

    // The window's layer, made on first use.
    static CursorMovieLayer& Of(QWidget& window);
    // What plays on the window; nothing when it has no layer.
    static std::vector<Cursor> CursorsOn(const QWidget& window);

    // Puts a cursor on the window; its id.
    int Add(std::shared_ptr<const CursorMovie> movie, QPoint at);
    // Takes the cursor away; false when there is none of that id.
    bool Remove(int id);
    const std::vector<Cursor>& cursors() const { return cursors_; }

    qint64 nowMs() const { return elapsed_.elapsed(); }
    // Shows the frames due at `nowMs`; when the next change is due.
    qint64 AdvanceTo(qint64 nowMs);

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    explicit CursorMovieLayer(QWidget& window);
    void Fire();

    QWidget& window_;
    QElapsedTimer elapsed_;
    QTimer timer_;
    std::vector<Cursor> cursors_;
    int nextId_ = 0;
};

}  // namespace rollavox
