#pragma once

#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>
#include <functional>

#include "windows/ExitOffer.h"

namespace rollavox {

class ClickLabel;

struct AdWindowParts {
    const MonotonicClock& clock;
    // The one-second countdown timer.
    OneShotTimer& endAdTimer;
    // Ends the program at once.
    std::function<void()> endProgram;
};

// The exit offer: shown on the way out, it counts ten seconds down in its caption and then
// ends the program. "Order Form", "More Songs" and the first try to close it stop the count;
// after that "Exit" or another try to close ends the program. The window it asks for is the
// caller's to show.
class AdWindow final : public QWidget, private ExitOfferView {
    Q_OBJECT

  public:
    explicit AdWindow(AdWindowParts parts, QWidget* parent = nullptr);

    QPlainTextEdit& offerText() const { return *offerText_; }

  signals:
    void orderFormRequested();
    void moreSongsRequested();

  protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void ShowCaption(const std::string& caption) override;
    void ShowPointer(PointerShape pointer) override;
    void ShowCloser() override;
    void ShowOrderForm() override { emit orderFormRequested(); }
    void ShowMoreSongs() override { emit moreSongsRequested(); }

    void LayOut(QSize screenSize);

    ExitOffer offer_;
    ClickLabel* closer_;
    ClickLabel* order_;
    ClickLabel* songs_;
    QLabel* offerHeading_;
    QPlainTextEdit* offerText_;
    bool loaded_ = false;
};

}  // namespace rollavox
