#pragma once

#include <QWidget>

#include "windows/MainWindowLayout.h"

namespace rollavox {

// One key of the on-screen keyboard. It shows itself lit or at rest and reports mouse presses
// and releases by key index; what they sound like is decided elsewhere.
class PianoKey final : public QWidget {
    Q_OBJECT

  public:
    PianoKey(int keyIndex, QWidget* parent);

    int keyIndex() const { return keyIndex_; }
    bool isBlack() const { return keyIndex_ >= kWhiteKeyCount; }
    bool isLit() const { return lit_; }

    // A lit key shows the lit colour over its face; a lit black key also keeps its top and loses
    // `litShortening` pixels at its lower end.
    void Place(const Rect& rest, double litShortening);
    void SetLit(bool lit);

  signals:
    void pressed(int keyIndex);
    void released(int keyIndex);

  protected:
    void paintEvent(QPaintEvent* event) override;
    // Every button counts; the release comes to the key that was pressed wherever the pointer is.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void ApplyPlace();

    int keyIndex_;
    Rect rest_;
    double litShortening_ = 0;
    bool lit_ = false;
};

}  // namespace rollavox
