#pragma once

#include <QPixmap>
#include <QWidget>

namespace rollavox {

// A picture stretched to fill the control, whatever its stored size.
class StretchedPicture final : public QWidget {
    Q_OBJECT

  public:
    StretchedPicture(const QString& resource, QWidget* parent);

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QPixmap picture_;
};

}  // namespace rollavox
