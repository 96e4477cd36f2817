#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>

#include "settings/OutputSelection.h"
#include "songmaker/SongMaking.h"

namespace rollavox {

// "Make a Song": the song's title, key, tempo and length, RECORD, STOP, UNDO, PLAY, SYNC and
// SAVE, the melody pass, the words with the step of the line under the cursor, and one line that
// says what to do next. A thin view: what the buttons do is SongMaking's, and every change of it
// is shown anew. During SYNC, Space taps where a line begins.
class SongMakerWindow final : public QWidget {
  public:
    SongMakerWindow(SongMaking& making, Dialogs& dialogs, QWidget* parent = nullptr);

    void setVisible(bool visible) override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Unsaved work is let go only when the user says so.
    void closeEvent(QCloseEvent* event) override;

  private:
    void Show();
    void ShowLineStep();
    void ShapeEdited();
    void NamingEdited();
    void MoveLine(int by);
    // The sung line the words' cursor is on, if any.
    std::optional<int> CursorLine() const;
    void PlaceOnScreen();

    SongMaking& making_;
    Dialogs& dialogs_;
    QLineEdit* title_ = nullptr;
    QComboBox* key_ = nullptr;
    QSpinBox* tempo_ = nullptr;
    QLabel* step_ = nullptr;
    QSpinBox* bars_ = nullptr;
    QPushButton* record_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* undo_ = nullptr;
    QPushButton* play_ = nullptr;
    QPushButton* sync_ = nullptr;
    QPushButton* save_ = nullptr;
    QLabel* passes_ = nullptr;
    QComboBox* melody_ = nullptr;
    QPlainTextEdit* words_ = nullptr;
    QPushButton* earlier_ = nullptr;
    QPushButton* later_ = nullptr;
    QLabel* lineStep_ = nullptr;
    QLabel* next_ = nullptr;
    bool placed_ = false;
};

}  // namespace rollavox
