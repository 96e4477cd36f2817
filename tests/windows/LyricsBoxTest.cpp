#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <memory>
#include <string>

#include "windows/LyricsBox.h"

namespace rollavox {
namespace {

// Qt's selectedText() gives a line end as this character, not as a newline.
constexpr QChar kParagraphEnd = QChar::ParagraphSeparator;
constexpr QRgb kNavy = qRgb(0, 0, 128);
constexpr QRgb kCaretGrey = qRgb(128, 128, 128);

// The title "Chorus", then words 0 "Verse one", 1 "Chorus", 2 empty, 3 "Verse two", 4 "Chorus".
const std::string kChorusSong = "Chorus\r\nVerse one\r\nChorus\r\n\r\nVerse two\r\nChorus\r\n";

// Words line i reads "line i" and stands in box line i + 1, below the title.
std::string NumberedLines(int count) {
    std::string text = "Title\r\n";
    for (int i = 0; i < count; ++i) {
        text += "line " + std::to_string(i) + "\r\n";
    }
    return text;
}

// Looks for an exact match, so a blended pixel at the edge of a letter does not count.
bool ImageHasColor(const QImage& image, QRgb color) {
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) == color) {
                return true;
            }
        }
    }
    return false;
}

class LyricsBoxTest : public ::testing::Test {
  protected:
    // A steady caret, unless a test asks for blinking.
    void SetUp() override {
        QApplication::setCursorFlashTime(0);
        box.resize(420, 120);
        // The font and caret sizes that the main window layout gives for a 640x480 screen.
        box.SetSizes(19, 22);
        box.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));
    }
    void TearDown() override { QApplication::setCursorFlashTime(desktopFlashTime); }

    // The box line at the top of the view.
    int TopLine() const { return box.cursorForPosition(QPoint(4, 6)).blockNumber(); }
    int SelectionStartLine() const {
        return box.document()->findBlock(box.textCursor().selectionStart()).blockNumber();
    }
    // The window is activated first, because a widget in an inactive window does not get the
    // keyboard focus.
    void Focus() {
        box.activateWindow();
        box.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
        ASSERT_TRUE(box.hasFocus());
    }
    // RGB32 has no transparency, so its pixels compare directly with opaque qRgb values.
    QImage Shot() { return box.grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // Read while the fixture is constructed, which is before SetUp changes the setting.
    const int desktopFlashTime = QApplication::cursorFlashTime();
    LyricsBox box;
};

TEST_F(LyricsBoxTest, NewTextHasItsTitleAndLineEndSelected) {
    box.SetLyricsText("Ten chars!\r\nzero\r\n");
    EXPECT_EQ(box.textCursor().selectionStart(), 0);
    // The ten characters take positions 0 to 9 and the line end one more. The "\r\n" of the source
    // counts as a single position in the box, so the selection ends at 11, not 12.
    EXPECT_EQ(box.textCursor().selectionEnd(), 11);
    EXPECT_EQ(box.textCursor().selectedText(), QString("Ten chars!") + kParagraphEnd);
}

TEST_F(LyricsBoxTest, IdleTextIsWhollySelected) {
    box.SetLyricsText(kChorusSong);
    box.ShowIdleText();
    EXPECT_EQ(box.toPlainText(), "ROLLAVOX");
    EXPECT_EQ(box.textCursor().selectionStart(), 0);
    EXPECT_EQ(box.textCursor().selectedText(), "ROLLAVOX");
}

struct HighlightCase {
    const char* name;
    // Counted without the title, so it is one less than boxLine.
    int wordsLine;
    int boxLine;
    const char* text;
};

class LyricsHighlightTest : public LyricsBoxTest,
                            public ::testing::WithParamInterface<HighlightCase> {};

TEST_P(LyricsHighlightTest, SelectsTheLineAtItsOwnPlaceWithItsLineEnd) {
    box.SetLyricsText(kChorusSong);
    box.HighlightWordsLine(GetParam().wordsLine);
    EXPECT_EQ(SelectionStartLine(), GetParam().boxLine);
    EXPECT_EQ(box.textCursor().selectedText(), QString(GetParam().text) + kParagraphEnd);
}

INSTANTIATE_TEST_SUITE_P(Lines, LyricsHighlightTest,
                         ::testing::Values(HighlightCase{"FirstLine", 0, 1, "Verse one"},
                                           HighlightCase{"ChorusLikeTheTitle", 1, 2, "Chorus"},
                                           HighlightCase{"EmptyLine", 2, 3, ""},
                                           HighlightCase{"LastChorus", 4, 5, "Chorus"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LyricsBoxTest, ALineTheBoxDoesNotHoldKeepsTheHighlight) {
    box.SetLyricsText(kChorusSong);
    box.HighlightWordsLine(3);
    for (const int line : {5, 40, -1}) {
        SCOPED_TRACE(line);
        box.HighlightWordsLine(line);
        EXPECT_EQ(box.textCursor().selectedText(), QString("Verse two") + kParagraphEnd);
    }
}

TEST_F(LyricsBoxTest, WordsAreShownAsPlainText) {
    box.SetLyricsText("<b>Bold</b>\r\n&amp; <i>x</i>\r\n");
    // Read as HTML, the tags would vanish and "&amp;" would shrink to one character.
    EXPECT_EQ(box.toPlainText(), "<b>Bold</b>\n&amp; <i>x</i>\n");
    EXPECT_FALSE(box.document()->firstBlock().begin().fragment().charFormat().font().italic());
}

TEST_F(LyricsBoxTest, ScrollMovesTheViewTwoLinesDown) {
    box.SetLyricsText(NumberedLines(20));
    ASSERT_EQ(TopLine(), 0);
    box.ScrollLyrics();
    EXPECT_EQ(TopLine(), 2);
    box.ScrollLyrics();
    EXPECT_EQ(TopLine(), 4);
}

TEST_F(LyricsBoxTest, ScrollCountsAWrappedLineAsTheLinesItShows) {
    box.SetLyricsText(std::string(40, 'x') + " " + std::string(40, 'y') + " " +
                      std::string(40, 'z') + "\r\n" + NumberedLines(20));
    // Makes sure the first paragraph really wraps; otherwise the checks below would prove nothing.
    ASSERT_GE(box.document()->firstBlock().layout()->lineCount(), 3);
    box.ScrollLyrics();
    EXPECT_EQ(TopLine(), 0);
    // Two shown lines down is still inside the first paragraph, at its third line. That paragraph
    // starts at position 0, so textStart(), which counts from the paragraph, equals the position
    // in the document.
    EXPECT_EQ(box.cursorForPosition(QPoint(0, 6)).position(),
              box.document()->firstBlock().layout()->lineAt(2).textStart());
}

TEST_F(LyricsBoxTest, SelectingNeverScrollsTheView) {
    box.SetLyricsText(NumberedLines(30));
    box.ScrollLyrics();
    box.ScrollLyrics();
    for (const int line : {25, 0, 29, 3}) {
        SCOPED_TRACE(line);
        box.HighlightWordsLine(line);
        // Gives any scrolling that was put off until the event loop runs a chance to show itself.
        QApplication::processEvents();
        EXPECT_EQ(TopLine(), 4);
    }
}

// The most text a roll can give the box: the title and words lines 0 to 32767, each of the
// longest length, 63 characters, one of them two bytes long.
TEST_F(LyricsBoxTest, TheLargestSongTextHighlightsEachLineInPlace) {
    std::string text = "Title\r\n";
    for (int line = 0; line <= 32767; ++line) {
        const std::string number = std::to_string(line) + " ";
        text += number + std::string(62 - number.size(), 'x') + "\u00E9\r\n";
    }
    box.SetLyricsText(text);
    for (const int line : {32767, 16000, 0}) {
        SCOPED_TRACE(line);
        box.HighlightWordsLine(line);
        EXPECT_EQ(SelectionStartLine(), line + 1);
        const QString selected = box.textCursor().selectedText();
        EXPECT_TRUE(selected.startsWith(QString::number(line) + " "));
        // The 63 characters and the line end.
        EXPECT_EQ(selected.size(), 64);
        EXPECT_EQ(selected.back(), kParagraphEnd);
    }
    EXPECT_EQ(TopLine(), 0);
}

TEST_F(LyricsBoxTest, TheHighlightShowsWithoutTheFocus) {
    box.SetLyricsText(kChorusSong);
    box.clearFocus();
    ASSERT_FALSE(box.hasFocus());
    EXPECT_TRUE(ImageHasColor(Shot(), kNavy));
}

TEST_F(LyricsBoxTest, TheCaretIsAGreySquareWhileTheBoxHasTheFocus) {
    // The sizes for a 1024x768 screen; the font size has a fraction, the caret size is whole.
    box.SetSizes(30.4, 35);
    box.SetLyricsText(kChorusSong);
    Focus();
    const QRect caret = box.CaretRect();
    EXPECT_EQ(caret.size(), QSize(35, 35));
    EXPECT_EQ(caret.topLeft(), box.cursorRect().topLeft());
    // CaretRect() counts from the viewport while the grab shows the whole box with its frame, so
    // the point has to be mapped.
    const QPoint middle = box.viewport()->mapTo(&box, caret.center());
    EXPECT_EQ(Shot().pixel(middle), kCaretGrey);

    // The point is kept from above, because without the focus the caret has no rectangle to take
    // it from.
    box.clearFocus();
    EXPECT_TRUE(box.CaretRect().isEmpty());
    EXPECT_NE(Shot().pixel(middle), kCaretGrey);
}

TEST_F(LyricsBoxTest, TheCaretFollowsANewText) {
    box.SetLyricsText(kChorusSong);
    Focus();
    const QRect before = box.CaretRect();
    box.SetLyricsText("A\r\nB\r\n");
    ASSERT_FALSE(box.CaretRect().isEmpty());
    // The square must stand where the text cursor is now, not at a place remembered from the old
    // text.
    EXPECT_EQ(box.CaretRect().topLeft(), box.cursorRect().topLeft());
    EXPECT_NE(box.CaretRect(), before);
    EXPECT_EQ(Shot().pixel(box.viewport()->mapTo(&box, box.CaretRect().center())), kCaretGrey);
}

TEST_F(LyricsBoxTest, TheCaretBlinksAndANewTextShowsItAtOnce) {
    // Qt's flash time covers a whole cycle, so 200 ms means about 100 ms shown and 100 ms hidden.
    // It is set before the box gets the focus.
    QApplication::setCursorFlashTime(200);
    box.SetLyricsText(kChorusSong);
    Focus();
    const QPoint middle = box.viewport()->mapTo(&box, box.CaretRect().center());
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shot().pixel(middle) != kCaretGrey; }, 2000));
    box.SetLyricsText(kChorusSong);
    // No events are processed since the new text was set, so the caret must be back without
    // waiting for the next blink. The two waits below check that blinking then goes on.
    EXPECT_EQ(Shot().pixel(middle), kCaretGrey);
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shot().pixel(middle) != kCaretGrey; }, 2000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return Shot().pixel(middle) == kCaretGrey; }, 2000));
}

TEST_F(LyricsBoxTest, WordsCanBeCopiedFromTheContextMenu) {
    box.SetLyricsText(kChorusSong);
    box.HighlightWordsLine(0);
    // Qt hands this menu over to the caller, who has to delete it.
    std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
    // The object name that Qt gives its copy action; unlike the visible text it does not depend on
    // the language.
    QAction* copy = menu->findChild<QAction*>("edit-copy");
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->isEnabled());
    copy->trigger();
    // The highlight includes the line end, which reaches the clipboard as a newline.
    EXPECT_EQ(QApplication::clipboard()->text(), "Verse one\n");
}

TEST_F(LyricsBoxTest, TheUserCannotChangeTheWords) {
    box.SetLyricsText(kChorusSong);
    Focus();
    // A new text has its title selected, so in an editable box the first key would replace the
    // title.
    QTest::keyClicks(&box, "abc");
    QTest::keyClick(&box, Qt::Key_Delete);
    EXPECT_EQ(box.toPlainText(), "Chorus\nVerse one\nChorus\n\nVerse two\nChorus\n");
}

}  // namespace
}  // namespace rollavox
