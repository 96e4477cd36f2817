#include "windows/LyricsBox.h"

#include <QApplication>
#include <QPainter>
#include <QScrollBar>

#include "windows/ClassicLook.h"
#include "windows/ScreenScale.h"

namespace rollavox {
namespace {

constexpr int kLinesPerScroll = 2;
constexpr QRgb kCaretGrey = qRgb(128, 128, 128);

}  // namespace

LyricsBox::LyricsBox(QWidget* parent) : QPlainTextEdit(parent), caretSize_(CaretSize(1.0)) {
    setReadOnly(true);
    setUndoRedoEnabled(false);
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setCursorWidth(0);
    setFocusPolicy(Qt::StrongFocus);

    QTextOption centred = document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    centred.setWrapMode(QTextOption::WordWrap);
    document()->setDefaultTextOption(centred);

    QPalette colors = palette();
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        colors.setColor(group, QPalette::Base, QColor(kBlack));
        colors.setColor(group, QPalette::Text, QColor(kHighlightedTextWhite));
        colors.setColor(group, QPalette::Highlight, QColor(kHighlightNavy));
        colors.setColor(group, QPalette::HighlightedText, QColor(kHighlightedTextWhite));
    }
    setPalette(colors);

    connect(&blink_, &QTimer::timeout, this, [this] {
        caretLit_ = !caretLit_;
        viewport()->update();
    });
    connect(this, &QPlainTextEdit::textChanged, this, &LyricsBox::RedrawCaret);
    // The caret is larger than the cursor area Qt repaints by itself.
    connect(this, &QPlainTextEdit::cursorPositionChanged, viewport(),
            qOverload<>(&QWidget::update));
}

void LyricsBox::SetSizes(double fontPixels, int caretSize) {
    SetSerifFont(*this, fontPixels, Underline::No);
    caretSize_ = caretSize;
    RedrawCaret();
}

void LyricsBox::SetLyricsText(const std::string& utf8Text) {
    SetText(utf8Text);
    if (const auto title = lines_.BoxLine(0)) {
        Select(*title);
    }
}

void LyricsBox::ShowIdleText() {
    SetText(kIdleText);
    // One more than the text, which the box cuts to the end of the text.
    Select({0, static_cast<int>(kIdleText.size()) + 1});
}

void LyricsBox::HighlightWordsLine(int line) {
    if (const auto selection = lines_.WordsLine(line)) {
        Select(*selection);
    }
}

// The scroll bar counts lines as shown, a wrapped line as several.
void LyricsBox::ScrollLyrics() {
    QScrollBar* lines = verticalScrollBar();
    lines->setValue(lines->value() + kLinesPerScroll);
}

void LyricsBox::SetText(std::string_view utf8Text) {
    lines_ = LyricsLines(utf8Text);
    setPlainText(QString::fromUtf8(utf8Text.data(), static_cast<qsizetype>(utf8Text.size())));
}

void LyricsBox::Select(const TextSelection& selection) {
    const int end = document()->characterCount() - 1;
    QTextCursor cursor(document());
    cursor.setPosition(std::min(selection.start, end));
    cursor.setPosition(std::min(selection.start + selection.length, end), QTextCursor::KeepAnchor);
    // Setting the cursor would scroll it into view; the view stays where it was.
    const int top = verticalScrollBar()->value();
    const int left = horizontalScrollBar()->value();
    setTextCursor(cursor);
    verticalScrollBar()->setValue(top);
    horizontalScrollBar()->setValue(left);
}

// A new caret starts lit, as a platform caret does after it is created and shown.
void LyricsBox::RedrawCaret() {
    caretLit_ = true;
    const int flashTime = QApplication::cursorFlashTime();
    if (hasFocus() && flashTime > 0) {
        blink_.start(flashTime / 2);
    } else {
        blink_.stop();
    }
    viewport()->update();
}

QRect LyricsBox::CaretRect() const {
    if (!hasFocus()) {
        return {};
    }
    return {cursorRect().topLeft(), QSize(caretSize_, caretSize_)};
}

void LyricsBox::paintEvent(QPaintEvent* event) {
    QPlainTextEdit::paintEvent(event);
    const QRect caret = CaretRect();
    if (caretLit_ && !caret.isEmpty()) {
        QPainter(viewport()).fillRect(caret, QColor(kCaretGrey));
    }
}

void LyricsBox::focusInEvent(QFocusEvent* event) {
    QPlainTextEdit::focusInEvent(event);
    RedrawCaret();
}

// Like any caret, it goes with the focus.
void LyricsBox::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    blink_.stop();
    viewport()->update();
}

}  // namespace rollavox
