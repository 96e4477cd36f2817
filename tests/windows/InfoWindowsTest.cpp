/*
 * Opens the four text windows for real and checks their frames, fonts, keys and wording, line by
 * line where the layout matters. Tests go through the fixture: Open shows a page and waits until
 * it is on screen, Lines splits its text, and CloseAndSettle closes it and lets the deletion
 * happen. The catalogue and the order form depend on library, which the windows read through a
 * callback, so a test fills it before opening them. An open page is reused, so it must be closed
 * and settled before a new text can be seen.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QWindow>
#include <string>
#include <vector>

#include "windows/InfoWindows.h"
#include "windows/MainWindowLayout.h"
#include "windows/ScreenScale.h"
#include "windows/TextResource.h"
#include "windows/WindowFrame.h"

namespace rollavox {
namespace {

// Turns the font's points, 72 to the inch, into pixels at the widget's resolution: 12 pt at 96 dpi
// is 16.
double PixelsOf(const QWidget& widget) {
    return widget.font().pointSizeF() * widget.logicalDpiY() / 72.0;
}

// Written out by hand: the tests that loop over the pages cover a new page only once it is added
// here.
constexpr InfoPage kAllPages[] = {InfoPage::Help, InfoPage::Trouble, InfoPage::MoreSongs,
                                  InfoPage::OrderForm};

class InfoWindowsTest : public ::testing::Test {
  protected:
    InfoWindow& Open(InfoPage page) {
        InfoWindow& window = windows.Show(page, owner);
        // An expectation and not an assertion, because GoogleTest's ASSERT macros can only be used
        // in functions that return void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        return window;
    }
    double Factor() const {
        return ScreenScaleFactor(QGuiApplication::primaryScreen()->size().width(),
                                 QGuiApplication::primaryScreen()->size().height());
    }
    // A text that ends with a line break gives one more, empty line at the end, which the line
    // counts below include.
    static QStringList Lines(const InfoWindow& window) {
        return window.textBox().toPlainText().split(QLatin1Char('\n'));
    }
    // Closing deletes the window once the event loop gets to it.
    void CloseAndSettle(InfoPage page) {
        // A failure here leaves only this helper, and the calling test goes on.
        ASSERT_NE(windows.open(page), nullptr);
        windows.open(page)->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The window that asks for them.
    QWidget owner;
    // The titles of the user's songs.
    std::vector<std::string> library;
    // The callback reads library when it is called, so later changes to the vector are seen.
    // Declared last, the windows are destroyed while the owner and the library still exist.
    InfoWindows windows{[this] { return library; }};
};

// What is expected of one page. points is the stored font size, and scaled tells whether it grows
// with the screen factor or stays the same on every screen.
struct PageCase {
    const char* name;
    InfoPage page;
    const char* caption;
    Qt::WindowType kind;
    double points;
    bool scaled;
    bool bold;
    bool italic;
    bool readOnly;
};

class InfoPageTest : public InfoWindowsTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(InfoPageTest, CaptionBorderFontAndEditing) {
    const PageCase& c = GetParam();
    const InfoWindow& window = Open(c.page);
    EXPECT_EQ(window.windowTitle(), QString::fromLatin1(c.caption));
    EXPECT_EQ(window.windowType(), c.kind);
    const Qt::WindowFlags flags = window.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Maximized although the flags offer no maximize button: the window opens that way, and the
    // title bar gives the user no button to change it.
    EXPECT_TRUE(window.isMaximized());

    const QPlainTextEdit& text = window.textBox();
    // A page that does not scale is given a factor of 1, so its size in pixels is the same
    // whatever the screen.
    EXPECT_NEAR(PixelsOf(text), FontPixels(c.points, c.scaled ? Factor() : 1.0), 0.01);
    EXPECT_EQ(text.font().bold(), c.bold);
    EXPECT_EQ(text.font().italic(), c.italic);
    EXPECT_EQ(text.isReadOnly(), c.readOnly);
}

INSTANTIATE_TEST_SUITE_P(
    Pages, InfoPageTest,
    ::testing::Values(
        PageCase{"Help", InfoPage::Help, "ROLLAVOX HELP", Qt::Tool, 14.25, true, false, true, true},
        PageCase{"Trouble", InfoPage::Trouble, "Form1", Qt::Dialog, 12, false, true, false, true},
        PageCase{"MoreSongs", InfoPage::MoreSongs, "GET MORE SONGS FOR YOUR ROLLAVOX", Qt::Tool,
                 9.75, true, false, true, false},
        PageCase{"OrderForm", InfoPage::OrderForm, "                                   ORDER FORM",
                 Qt::Tool, 9, true, false, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(InfoWindowsTest, EachWindowFillsTheFreeScreenBorderIncludedInFrontOfItsOwner) {
    // A top-level widget has no native window before it is shown, and windowHandle() would be null
    // in the comparison below.
    owner.show();
    for (const InfoPage page : kAllPages) {
        const InfoWindow& window = Open(page);
        // The frame geometry includes border and title bar, so together they fill the area that
        // panels and docks leave free.
        EXPECT_EQ(window.frameGeometry(), window.screen()->availableGeometry());
        EXPECT_EQ(window.windowHandle()->transientParent(), owner.windowHandle());
    }
}

TEST_F(InfoWindowsTest, EscapeClosesEachWindowWhereverTheFocusIs) {
    for (const InfoPage page : kAllPages) {
        // The key goes once to the window and once to the text box inside it, which must not keep
        // Escape for itself. Each turn opens the page anew, as the turn before deleted it.
        for (const bool inTextBox : {false, true}) {
            InfoWindow& window = Open(page);
            QWidget& target = inTextBox ? static_cast<QWidget&>(window.textBox()) : window;
            QTest::keyClick(&target, Qt::Key_Escape);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_EQ(windows.open(page), nullptr) << static_cast<int>(page) << inTextBox;
        }
    }
}

TEST_F(InfoWindowsTest, TextBoxesKeepTheirStoredCornerAndFollowTheirWindowsSizes) {
    // True means that the box takes the window's outer size in that direction, border included,
    // and false the size of the client area. The Help box, for one, has the outer width but the
    // inner height.
    const struct {
        InfoPage page;
        QPoint corner;
        bool outerWidth;
        bool outerHeight;
    } cases[] = {{InfoPage::Help, {-1, -1}, true, false},
                 {InfoPage::Trouble, {5, 9}, false, false},
                 {InfoPage::MoreSongs, {0, 0}, true, false},
                 {InfoPage::OrderForm, {-1, 0}, true, true}};
    for (const auto& c : cases) {
        const InfoWindow& window = Open(c.page);
        const QSize outer = OuterSize(window);
        const QPlainTextEdit& text = window.textBox();
        // A corner of -1 puts the box's first row or column of pixels outside the client area.
        EXPECT_EQ(text.pos(), c.corner);
        EXPECT_EQ(text.width(), c.outerWidth ? outer.width() : window.width());
        EXPECT_EQ(text.height(), c.outerHeight ? outer.height() : window.height());
    }
}

TEST_F(InfoWindowsTest, OnlyTheTroubleshootingTextIsCentredWithAScrollBar) {
    const InfoWindow& trouble = Open(InfoPage::Trouble);
    EXPECT_EQ(trouble.textBox().document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(trouble.textBox().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    const InfoWindow& help = Open(InfoPage::Help);
    EXPECT_EQ(help.textBox().verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_NE(help.textBox().document()->defaultTextOption().alignment(), Qt::AlignHCenter);
}

TEST_F(InfoWindowsTest, TheOrderFormIsInAFixedPitchFaceSoItsFieldsLineUp) {
    const InfoWindow& order = Open(InfoPage::OrderForm);
    const QPlainTextEdit& text = order.textBox();
    // QFontInfo tells of the font really in use, while the QFont holds only what was asked for.
    EXPECT_TRUE(QFontInfo(text.font()).fixedPitch());
    const QFontMetricsF metrics(text.font());
    // Both strings have 11 characters, the width of the label column, so the fields after them
    // start at the same place. The pair below compares the narrowest and widest letters.
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("Name:      ")),
                     metrics.horizontalAdvance(QStringLiteral("Address:   ")));
    EXPECT_DOUBLE_EQ(metrics.horizontalAdvance(QStringLiteral("iiii")),
                     metrics.horizontalAdvance(QStringLiteral("WWWW")));
}

TEST_F(InfoWindowsTest, HelpTextLines) {
    const QStringList lines = Lines(Open(InfoPage::Help));
    ASSERT_EQ(lines.size(), 21);  // twenty lines and a final line break
    EXPECT_EQ(lines[0], QStringLiteral("         ROLLAVOX"));
    EXPECT_EQ(lines[1],
              QStringLiteral("Requirements: 64-bit PC, sound, Linux with PipeWire or PulseAudio."));
    EXPECT_EQ(lines[6], QStringLiteral(" PLAY: Hear full accompianment and view scrolling words "
                                       "to the selected song."));
    EXPECT_EQ(lines[16], QStringLiteral(" EXIT: Closes the program."));
    EXPECT_EQ(
        lines[19],
        QStringLiteral("from rightclick menu. Paste into word processor and print them out."));
    EXPECT_EQ(lines[20], QString());
}

TEST_F(InfoWindowsTest, TroubleshootingTextLines) {
    const QStringList lines = Lines(Open(InfoPage::Trouble));
    ASSERT_EQ(lines.size(), 38);
    EXPECT_EQ(lines[0], QStringLiteral("              Sound Troubleshooting"));
    EXPECT_EQ(lines[3], QStringLiteral("might also choose a different MIDI port there. MIDI"));
    EXPECT_EQ(lines[10], QStringLiteral("PipeWire or PulseAudio, is running. Without it MIDI"));
    EXPECT_EQ(lines[23], QStringLiteral("I hope this solves the problem."));
    EXPECT_EQ(lines[24], QStringLiteral("Please let me know.   "));
    // The closing note: twelve lines, the first indented by three spaces.
    EXPECT_TRUE(lines[25].startsWith(QStringLiteral("   ")));
    // With the check above, this makes the indent exactly three spaces.
    EXPECT_NE(lines[25][3], QLatin1Char(' '));
    EXPECT_TRUE(lines.mid(25, 12).join(QLatin1Char(' ')).contains(QStringLiteral("$12.50")));
    EXPECT_EQ(lines[37], QString(20, QLatin1Char(' ')));
}

// The number before " songs." in each line that has one.
QList<int> SongCounts(const QStringList& lines) {
    // The order of the numbers is the order in the text. "Entire collection, 3 songs." gives 3; a
    // line with " songs." but no number before it gives nothing.
    QList<int> counts;
    static const QRegularExpression kCount(QStringLiteral("(\\d+) songs\\."));
    for (const QString& line : lines) {
        for (const QRegularExpressionMatch& match : kCount.globalMatch(line)) {
            counts.append(match.captured(1).toInt());
        }
    }
    return counts;
}

// The titles of the catalogue: every cell of its three columns, the cells being parted by runs
// of spaces, but for the ordering block that ends the third column, from "OTHER COLLECTIONS"
// down at character 68 of its rows.
QStringList CatalogueTitles(const QStringList& lines) {
    // Two spaces or more part the cells, so the single spaces within "Auld Lang Syne" do not split
    // it.
    static const QRegularExpression kGap(QStringLiteral(" {2,}"));
    constexpr int kThirdColumn = 68;
    QStringList titles;
    bool ordering = false;
    for (const QString& line : lines.mid(2)) {
        // Once the heading is met, ordering stays true, so that row and all the rows below it are
        // cut at character 68. The first two lines are headings and are left out.
        ordering = ordering || line.contains(QStringLiteral("OTHER COLLECTIONS"));
        const QString columns = ordering ? line.left(kThirdColumn) : line;
        // An empty first or second column makes a row start with a gap; skipping empty parts keeps
        // that from counting as a title.
        for (const QString& cell : columns.split(kGap, Qt::SkipEmptyParts)) {
            titles.append(cell.trimmed());
        }
    }
    return titles;
}

TEST_F(InfoWindowsTest, CatalogueListsTheLibraryInItsColumnsBesideTheOrderingBlock) {
    library = {"Amazing Grace", "Auld Lang Syne", "Oh! Susanna"};
    const QStringList lines = Lines(Open(InfoPage::MoreSongs));
    ASSERT_EQ(lines.size(), 28);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("ROLLAVOX")));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("Entire collection, 3 songs.")));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(lines[2 + i], QString::fromStdString(library[i])) << i;
    }
    EXPECT_TRUE(lines[9].endsWith(QStringLiteral("OTHER COLLECTIONS ")));
    EXPECT_TRUE(lines[10].trimmed().endsWith(QStringLiteral(" songs.")));
    EXPECT_TRUE(lines[11].trimmed().endsWith(QStringLiteral(" songs.")));
    EXPECT_EQ(lines[13].trimmed(), QStringLiteral("ORDERING INFORMATION"));
    EXPECT_TRUE(lines[14].trimmed().startsWith(QStringLiteral("SEND:  $12.50  EACH  TO:")));
    EXPECT_TRUE(lines[14].endsWith(QLatin1Char(' ')));
    EXPECT_TRUE(lines[20].trimmed().startsWith(QStringLiteral("Email: ")));
    EXPECT_EQ(lines[22].trimmed(), QStringLiteral("Or use the handy order form"));
    EXPECT_EQ(lines[27].trimmed(), QStringLiteral("and print out."));
}

// The catalogue claims no song it does not list, and the order form says the same; collections
// the user has none of count none.
TEST_F(InfoWindowsTest, CatalogueAndOrderFormCountTheSongsTheCatalogueLists) {
    // In 28 lines, rows 2 to 27 give two columns of 26 cells, and rows 2 to 8 give seven more
    // above the ordering block: 59 in all. So 59 fills the page, and 60 is the first number that
    // needs more room.
    for (const int songs : {0, 3, 59, 60, 100}) {
        library.clear();
        for (int i = 1; i <= songs; ++i) {
            library.push_back("Song " + std::to_string(i));
        }
        const QStringList catalogue = Lines(Open(InfoPage::MoreSongs));
        const QStringList titles = CatalogueTitles(catalogue);
        EXPECT_EQ(titles.size(), songs);
        // As many different titles as songs: none is listed twice in place of one that is missing.
        EXPECT_EQ(QSet<QString>(titles.begin(), titles.end()).size(), songs);
        // The entire collection comes first, followed by the two others, which hold none of these
        // songs.
        EXPECT_EQ(SongCounts(catalogue), (QList<int>{songs, 0, 0})) << songs;
        EXPECT_EQ(SongCounts(Lines(Open(InfoPage::OrderForm))), (QList<int>{songs, 0, 0}));
        // Both pages must be gone before the next turn, or Open would hand back the windows with
        // the old counts.
        CloseAndSettle(InfoPage::MoreSongs);
        CloseAndSettle(InfoPage::OrderForm);
    }
}

TEST_F(InfoWindowsTest, EachOpeningOfTheCatalogueListsTheLibraryAsItIsThen) {
    library = {"Amazing Grace"};
    EXPECT_EQ(CatalogueTitles(Lines(Open(InfoPage::MoreSongs))),
              QStringList{QStringLiteral("Amazing Grace")});
    // Without this the second opening would show the same window, with the text made before the
    // song was added.
    CloseAndSettle(InfoPage::MoreSongs);
    library.emplace_back("My Own Song");
    EXPECT_EQ(CatalogueTitles(Lines(Open(InfoPage::MoreSongs))),
              (QStringList{QStringLiteral("Amazing Grace"), QStringLiteral("My Own Song")}));
}

TEST_F(InfoWindowsTest, OrderFormLines) {
    const QStringList lines = Lines(Open(InfoPage::OrderForm));
    ASSERT_EQ(lines.size(), 29);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("ROLLAVOX")));
    EXPECT_EQ(lines[2], QString(17, QLatin1Char(' ')) + QStringLiteral("Ordering Information"));
    EXPECT_TRUE(lines[4].startsWith(QStringLiteral("________ ")));
    // The fixture's library is empty here, so the count is 0.
    EXPECT_TRUE(lines[4].endsWith(QStringLiteral("Entire collection, 0 songs.")));
    EXPECT_TRUE(lines[6].endsWith(QStringLiteral(" songs. ")));
    EXPECT_TRUE(lines[8].endsWith(QStringLiteral(" songs. ")));
    EXPECT_EQ(lines[10],
              QStringLiteral("Enclosed is $12.50 (shipping included) for EACH collection of"));
    EXPECT_TRUE(lines[11].endsWith(QStringLiteral("Please select desired collection.")));
    const QStringList fields = {QStringLiteral("Name:"), QStringLiteral("Address:"),
                                QStringLiteral("City:"), QStringLiteral("Email:")};
    for (int i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(lines[13 + 2 * i], fields[i].leftJustified(11) + QString(46, QLatin1Char('_')));
        EXPECT_EQ(lines[14 + 2 * i], QString());
    }
    // The mailing block has its own column at character 23: the labels are padded to it and the
    // line below starts with as many spaces.
    EXPECT_TRUE(lines[21].startsWith(QStringLiteral("Mail this form to:").leftJustified(23)));
    EXPECT_TRUE(lines[22].startsWith(QString(23, QLatin1Char(' '))));
    EXPECT_TRUE(lines[25].startsWith(QStringLiteral("Email:").leftJustified(23)));
    EXPECT_EQ(lines[27],
              QStringLiteral("Please email for information on other collections and support. "));
    EXPECT_EQ(lines[28], QString(12, QLatin1Char(' ')));
}

TEST_F(InfoWindowsTest, TheStoredTextsEndTheirLinesWithCarriageReturnAndLineFeed) {
    for (const char* name : {":/texts/Help.txt", ":/texts/Trouble.txt", ":/texts/MoreSongs.txt",
                             ":/texts/OrderForm.txt", ":/texts/Offer.txt"}) {
        ASSERT_FALSE(ReadTextResource(QString::fromLatin1(name)).isEmpty()) << name;
        // Opened without the Text flag, so Qt leaves the carriage returns in place and the raw
        // bytes can be counted.
        QFile file(QString::fromLatin1(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        const QByteArray bytes = file.readAll();
        // Equal counts mean that no line feed stands without a carriage return before it. The
        // check for more than ten keeps a text with no line breaks from passing as 0 = 0.
        EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n")) << name;
        EXPECT_GT(bytes.count("\r\n"), 10) << name;
    }
}

TEST_F(InfoWindowsTest, ShowingAnOpenWindowBringsTheSameOneForward) {
    InfoWindow& first = Open(InfoPage::MoreSongs);
    // The added line marks this window's text; finding it again shows that the text was not loaded
    // anew.
    first.textBox().appendPlainText(QStringLiteral("still here"));
    // Another page is opened in between, so that the first has to come back to the front.
    Open(InfoPage::Help);
    InfoWindow& again = Open(InfoPage::MoreSongs);
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(again.textBox().toPlainText().endsWith(QStringLiteral("still here")));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&again));
}

TEST_F(InfoWindowsTest, CatalogueEditsAreLostWhenItIsClosed) {
    InfoWindow& window = Open(InfoPage::MoreSongs);
    const QString stored = window.textBox().toPlainText();
    window.textBox().setFocus();
    QTest::keyClicks(&window.textBox(), QStringLiteral("my own song"));
    // Makes sure that the typing did change the text, without which the last comparison would
    // prove nothing.
    ASSERT_NE(window.textBox().toPlainText(), stored);

    CloseAndSettle(InfoPage::MoreSongs);
    EXPECT_EQ(windows.open(InfoPage::MoreSongs), nullptr);
    // The page is built again from the stored text and the unchanged library, so it matches the
    // text from before the typing.
    EXPECT_EQ(Open(InfoPage::MoreSongs).textBox().toPlainText(), stored);
}

TEST_F(InfoWindowsTest, ReadOnlyTextsTakeNoTyping) {
    InfoWindow& window = Open(InfoPage::Help);
    const QString stored = window.textBox().toPlainText();
    // The box is given the focus first, as in the editing test above, so the unchanged text comes
    // from its being read-only.
    window.textBox().setFocus();
    QTest::keyClicks(&window.textBox(), QStringLiteral("xyz"));
    EXPECT_EQ(window.textBox().toPlainText(), stored);
}

}  // namespace
}  // namespace rollavox
