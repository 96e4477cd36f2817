#pragma once

#include <QPlainTextEdit>
#include <QTimer>
#include <string>
#include <string_view>

#include "lyrics/LyricsText.h"
#include "playback/LyricsView.h"

namespace rollavox {

// The main window's box of words: centred, read-only, plain text only (the words come from
// files), white on black. Its selection is the highlight and stays visible without the focus.
// Only ScrollLyrics moves the view; selecting never does. While it has the focus it shows a grey
// square caret at the cursor, sized for the screen, blinking at the desktop's rate.
class LyricsBox final : public QPlainTextEdit, public LyricsView {
    Q_OBJECT

  public:
    explicit LyricsBox(QWidget* parent = nullptr);

    // Sizes for the screen, in pixels.
    void SetSizes(double fontPixels, int caretSize);

    void SetLyricsText(const std::string& utf8Text) override;
    void ScrollLyrics() override;
    void HighlightWordsLine(int line) override;
    void ShowIdleText() override;

    // The caret's place in the viewport; empty while the box has no focus.
    QRect CaretRect() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    void SetText(std::string_view utf8Text);
    void Select(const TextSelection& selection);
    void RedrawCaret();

    LyricsLines lines_;  // of the text as given
    int caretSize_;
    QTimer blink_;
    bool caretLit_ = true;
};

}  // namespace rollavox
