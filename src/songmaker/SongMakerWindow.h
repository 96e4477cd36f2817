#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

#include "songmaker/SongMaking.h"

namespace rollavox {

// "Make a Song": the song's title, tempo and length, RECORD, STOP and UNDO, the melody pass,
// the words, and one line that says what to do next. A thin view: what the buttons do is
// SongMaking's, and every change of it is shown anew.
class SongMakerWindow final : public QWidget {
  public:
    explicit SongMakerWindow(SongMaking& making, QWidget* parent = nullptr);

    void setVisible(bool visible) override;

  private:
    void Show();
    void ShapeEdited();
    void PlaceOnScreen();

    SongMaking& making_;
    QLineEdit* title_ = nullptr;
    QSpinBox* tempo_ = nullptr;
    QLabel* step_ = nullptr;
    QSpinBox* bars_ = nullptr;
    QPushButton* record_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* undo_ = nullptr;
    QLabel* passes_ = nullptr;
    QComboBox* melody_ = nullptr;
    QPlainTextEdit* words_ = nullptr;
    QLabel* next_ = nullptr;
    bool placed_ = false;
};

}  // namespace rollavox
