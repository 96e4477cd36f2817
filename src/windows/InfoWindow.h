#pragma once

#include <QPlainTextEdit>
#include <QWidget>

namespace rollavox {

// The four windows of fixed text: the program's help, sound troubleshooting, the song catalogue
// and the order form.
enum class InfoPage { Help, Trouble, MoreSongs, OrderForm };

// The page's text as the program keeps it, lines joined by line feeds.
QString StoredInfoText(InfoPage page);

// One information window: one large text box of its text in an ordinary framed window that
// opens maximised, so its close box is always on the screen; Escape closes it too. Only the
// catalogue can be typed in; closing the window deletes it, so the next opening shows its text
// afresh.
class InfoWindow final : public QWidget {
    Q_OBJECT

  public:
    InfoWindow(InfoPage page, const QString& text, QWidget* parent = nullptr);

    InfoPage page() const { return page_; }
    QPlainTextEdit& textBox() const { return *text_; }

  protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void PlaceTextBox();

    InfoPage page_;
    QPlainTextEdit* text_;
    bool loaded_ = false;
};

}  // namespace rollavox
