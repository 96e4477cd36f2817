#pragma once

#include <QLabel>
#include <QScrollBar>
#include <QWidget>

#include "playback/TransportSituation.h"
#include "settings/Transposition.h"

namespace rollavox {

// "Transpose key up or down by half steps.": the roll's key and a bar from -6 to 6 that takes
// effect with OK. It hides rather than closes; after a close with the close box it is placed
// on the screen again at its next showing.
class KeySetWindow final : public QWidget, public TranspositionBar, private TranspositionView {
  public:
    KeySetWindow(PlaybackState& state, SongRoll& roll, QWidget* parent = nullptr);

    // RESET on the main window has cleared the shift.
    void ClearTransposition() override { transposition_.ClearBar(); }

    void setVisible(bool visible) override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void ShowOriginalKey(const std::string& text) override;
    void ShowBar(int value) override;
    void PlaceOnScreen();

    Transposition transposition_;
    QLabel* oldKey_ = nullptr;
    QScrollBar* keyScroll_ = nullptr;
    bool placed_ = false;
};

}  // namespace rollavox
