#pragma once

#include <QWidget>
#include <array>

#include "playback/TransportSituation.h"
#include "windows/MainWindowLayout.h"

namespace rollavox {

class LyricsBox;
class OnScreenKeyboard;
class DrawnPicture;
class TransportLabel;

// The main window: the lyrics box, the transport row, the border pictures and the keyboard on
// black, full screen and without a frame. It lays itself out once, for the screen it first
// shows on, and reports what the user does; it never plays anything itself.
class PianoWindow final : public QWidget, public TransportLabelsView {
    Q_OBJECT

  public:
    explicit PianoWindow(QWidget* parent = nullptr);

    LyricsBox& lyrics() const { return *lyrics_; }
    OnScreenKeyboard& keys() const { return *keys_; }
    TransportLabel& label(TransportLabelId id) const;

    void ShowEnabledLabels(const TransportLabelStates& states) override;
    void ResetTransportColors();

  signals:
    void openClicked();
    void pauseClicked();
    void playClicked();
    void midiClicked();
    void melodyClicked();
    void resetClicked();
    void exitClicked();
    void keyPressed(int keyIndex);
    void keyReleased(int keyIndex);
    void activated();
    void deactivated();

  protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    void LayOut(QSize screenSize);

    LyricsBox* lyrics_;
    std::array<TransportLabel*, kTransportLabelCount> labels_{};
    DrawnPicture* leftBorder_;
    DrawnPicture* rightBorder_;
    DrawnPicture* topBorder_;
    OnScreenKeyboard* keys_;
    bool laidOut_ = false;
};

}  // namespace rollavox
