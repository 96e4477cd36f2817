#pragma once

#include <QObject>

namespace rollavox {

// Watches the application's events for the first window put on the screen: installed as an
// application event filter, it signals once and then stops watching.
class FirstExposure final : public QObject {
    Q_OBJECT

  public:
    bool eventFilter(QObject* watched, QEvent* event) override;

  signals:
    void happened();

  private:
    bool seen_ = false;
};

}  // namespace rollavox
