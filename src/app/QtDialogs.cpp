/*
 * Shows modal message boxes and waits in exec for the answer.
 */
#include "app/QtDialogs.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

namespace rollavox {
namespace {

const QString kProgramTitle = QStringLiteral("Rollavox");

// A question that only Yes or No can answer: Escape and the close box do nothing.
class YesNoBox final : public QMessageBox {
  public:
    explicit YesNoBox(const QString& text) : QMessageBox(QApplication::activeWindow()) {
        setWindowTitle(kProgramTitle);
        setIcon(QMessageBox::NoIcon);
        // Plain text keeps anything like markup in the message shown as written.
        setTextFormat(Qt::PlainText);
        setText(text);
        setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        setDefaultButton(QMessageBox::Yes);
        // The cast picks the button overload, as a bare nullptr should not decide it. With no
        // escape button set, Qt can still choose No by its role, so the two overrides below are
        // what block closing and Escape.
        setEscapeButton(static_cast<QAbstractButton*>(nullptr));
    }

  protected:
    void closeEvent(QCloseEvent* event) override { event->ignore(); }
    void keyPressEvent(QKeyEvent* event) override {
        // Other keys go on to the box, so Return still presses the default Yes.
        if (event->key() != Qt::Key_Escape) {
            QMessageBox::keyPressEvent(event);
        }
    }
};

}  // namespace

bool QtDialogs::AskYesNo(const std::string& text) {
    YesNoBox box(QString::fromStdString(text));
    return box.exec() == QMessageBox::Yes;
}

void QtDialogs::ShowMessage(const std::string& text, const std::string& title) {
    QMessageBox box(QApplication::activeWindow());
    // An empty title falls back to the program's name.
    box.setWindowTitle(title.empty() ? kProgramTitle : QString::fromStdString(title));
    box.setIcon(QMessageBox::NoIcon);
    box.setTextFormat(Qt::PlainText);
    box.setText(QString::fromStdString(text));
    box.setStandardButtons(QMessageBox::Ok);
    box.exec();
}

}  // namespace rollavox
