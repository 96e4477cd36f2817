/*
 * Declares a screen-filling widget that only reports clicks and its own activation as signals,
 * leaving the response to whoever connects to them.
 */
#pragma once

#include <QLabel>
#include <QWidget>

namespace rollavox {

// The start screen: the program's name, START and EXIT.
class StartWindow final : public QWidget {
    Q_OBJECT

  public:
    explicit StartWindow(QWidget* parent = nullptr);

  signals:
    void startClicked();
    void exitClicked();
    void activated();

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLabel* AddLabel(const QString& text, const QString& colour, double points, bool underlined);

    // Children of the window, which deletes them; eventFilter compares against these pointers.
    QLabel* start_ = nullptr;
    QLabel* exit_ = nullptr;
};

}  // namespace rollavox
