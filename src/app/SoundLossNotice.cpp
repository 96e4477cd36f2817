/*
 * Turns a state reported again and again into one message per loss: told_ stays true from the
 * first report of a loss until the sound is back, even if the user closes the box sooner.
 */
#include "app/SoundLossNotice.h"

#include <QApplication>

namespace rollavox {

void SoundLossNotice::Update(bool soundLost) {
    if (soundLost && !told_) {
        told_ = true;
        Show();
    } else if (!soundLost && told_) {
        told_ = false;
        // Null once the user has closed the box: WA_DeleteOnClose destroys it and the QPointer
        // clears itself.
        if (box_) {
            box_->close();
        }
    }
}

void SoundLossNotice::Show() {
    // Over the window in use, so that a full-screen window cannot hide it.
    auto* box = new QMessageBox(QApplication::activeWindow());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    box->setWindowModality(Qt::NonModal);
    box->setWindowTitle(QStringLiteral("Rollavox"));
    box->setIcon(QMessageBox::NoIcon);
    box->setTextFormat(Qt::PlainText);
    box->setText(QString::fromLatin1(kText));
    box->setStandardButtons(QMessageBox::Ok);
    box->show();
    box_ = box;
}

}  // namespace rollavox
