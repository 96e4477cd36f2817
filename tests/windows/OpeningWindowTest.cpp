/*
 * Tests the full-screen start window: its look, the trail of cursors it lays while the intro runs,
 * and what its labels and closing do. The fixture shows a window on the test screen and computes
 * the expected layout from that screen's size, so no resolution is built in. Time is faked: a test
 * moves the clock on in steps of 200 ms, and each due tick of the motion timer lays one cursor,
 * which is then read back from the window's cursor layer. Some tests build a second window with
 * its own timer and effects, to see the trail run where no cursor file can be written.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <map>
#include <memory>

#include "support/FakeTime.h"
#include "support/LabelClicks.h"
#include "support/ScopedCurrentFolder.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "support/UnusableTempFolders.h"
#include "windows/ClassicLook.h"
#include "windows/ClickLabel.h"
#include "windows/CursorMovie.h"
#include "windows/DrawnPicture.h"
#include "windows/IntroFx.h"
#include "windows/MainWindowLayout.h"
#include "windows/OpeningLayout.h"
#include "windows/OpeningWindow.h"
#include "windows/ScreenScale.h"

namespace rollavox {
namespace {

using testing::AdvanceTo;
using testing::FakeClock;
using testing::FakeTimer;
using testing::milliseconds;
using testing::ScopedCurrentFolder;
using testing::ScopedEnvironment;
using testing::TempFolder;

// Cursors laid by the whole trail, by scale factor.
const std::map<double, int> kTrailLength = {{1.0, 49}, {1.25, 61}, {1.6, 77}, {2.0, 97}};

QString Q(const std::filesystem::path& path) {
    return QString::fromStdString(path.string());
}

// Points are 72 to the inch, so 36 points at 96 dots per inch make 48 pixels. It needs a font
// sized in points: for one sized in pixels, pointSizeF() gives -1.
double PixelsOf(const QWidget& widget) {
    return widget.font().pointSizeF() * widget.logicalDpiY() / 72.0;
}

class OpeningWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = std::make_unique<OpeningWindow>(OpeningWindowParts{fx, clock, motion});
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // Read after the window is exposed, from the screen it really stands on. The expected
        // factor and geometry must come from the same size that the window covers.
        const QSize screen = window->screen()->size();
        factor = ScreenScaleFactor(screen.width(), screen.height());
        geometry = LayOutOpening(screen.width(), screen.height(), factor);
    }

    // Runs the Motion timer for so many ticks, or to its end.
    void Tick(int ticks) { AdvanceTo(clock, {&motion}, clock.Now() + ticks * milliseconds(200)); }
    // 200 ticks are more than twice the longest trail, 97, so the trail ends at each listed
    // factor. It is 40 seconds of fake time, with no real waiting.
    void TickToTheEnd() { Tick(200); }

    // Returns a copy, so a list taken early in a test keeps its size while the trail grows on.
    std::vector<CursorMovieLayer::Cursor> Cursors() const {
        return CursorMovieLayer::CursorsOn(*window);
    }
    QLabel& Label(const char* text) const { return testing::FindLabel(*window, text); }
    void Click(const char* text) const { testing::ClickLabel(*window, text); }

    // The order matters: the window works with fx, the clock and the timer, and fx asks for the
    // folder. Members are destroyed in reverse, so the window goes first and the folder last.
    TempFolder folder;
    IntroFx fx{IntroFx::ShippedCursorBytes(), [this] { return Q(folder.path()); }};
    FakeClock clock;
    FakeTimer motion;
    std::unique_ptr<OpeningWindow> window;
    double factor = 1;
    OpeningGeometry geometry;
};

TEST_F(OpeningWindowTest, CoversTheScreenWithoutAFrameOnGrey) {
    EXPECT_EQ(window->geometry(), window->screen()->geometry());
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(kButtonFace));
    EXPECT_EQ(window->factor(), factor);
}

TEST_F(OpeningWindowTest, ThePianoPictureFillsSevenTenthsOfTheScreenBelowTheLabels) {
    auto* photo = window->findChild<DrawnPicture*>();
    ASSERT_NE(photo, nullptr);
    const PixelRect p = ToPixels(geometry.photo);
    EXPECT_EQ(photo->geometry(), QRect(p.left, p.top, p.width, p.height));
    EXPECT_TRUE(photo->isVisible());
    // Qt keeps sibling widgets in stacking order in children(), the lowest first, so a smaller
    // index means lying underneath. A label that was not a direct child would give -1 and fail.
    const QObjectList& stack = window->children();
    for (QLabel* label : window->findChildren<QLabel*>()) {
        EXPECT_LT(stack.indexOf(photo), stack.indexOf(label)) << label->text().toStdString();
    }
    // The picture itself: an upright piano on black ground, its ivory keys across the middle.
    const QImage picture = photo->grab().toImage();
    EXPECT_EQ(picture.pixelColor(2, 2), QColor(Qt::black));
    // The point is a share of the picture, so it holds at any size. Multiplying comes first
    // because 160 / 330 is 0 in whole numbers: a width of 448 gives 71680 / 330 = 217.
    const QColor key =
        picture.pixelColor(picture.width() * 160 / 330, picture.height() * 190 / 308);
    EXPECT_GT(key.lightness(), 200);
}

TEST_F(OpeningWindowTest, TheLabelsStandWhereTheLayoutSaysInTheirColoursAndFonts) {
    const QLabel* header = nullptr;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text() == QLatin1String("Rollavox")) {
            header = label;
        }
    }
    // An assertion, not an expectation, since the lines below dereference the pointer.
    ASSERT_NE(header, nullptr);
    // Labels stand on the nearest whole pixel: a left of 153.6 becomes 154.
    EXPECT_EQ(header->pos(),
              QPoint(std::lround(geometry.header.left), std::lround(geometry.header.top)));
    EXPECT_EQ(header->palette().color(QPalette::WindowText), QColor(192, 0, 192));
    EXPECT_TRUE(header->font().bold());
    EXPECT_TRUE(header->font().italic());
    EXPECT_NEAR(PixelsOf(*header), geometry.headerFontPixels, 0.01);
    EXPECT_EQ(header->textFormat(), Qt::PlainText);

    const struct {
        const char* text;
        Point place;
        QRgb color;
    } choices[] = {{"START", geometry.start, qRgb(0, 255, 0)},
                   {"HELP", geometry.help, qRgb(255, 255, 0)},
                   {"EXIT", geometry.exit, qRgb(255, 0, 0)}};
    for (const auto& c : choices) {
        const QLabel& label = Label(c.text);
        EXPECT_EQ(label.pos(), QPoint(std::lround(c.place.left), std::lround(c.place.top)))
            << c.text;
        EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(c.color)) << c.text;
        EXPECT_TRUE(label.font().bold() && label.font().underline()) << c.text;
        EXPECT_NEAR(PixelsOf(label), geometry.choiceFontPixels, 0.01) << c.text;
        EXPECT_EQ(label.size(), label.sizeHint()) << c.text;  // sized to its text
    }

    // Unlike the choices above, these two have a fixed box from the layout, so their whole
    // geometry is compared and not just the position.
    const struct {
        const char* text;
        Rect place;
    } boxes[] = {{"MORE SONGS", geometry.moreSongs}, {"ORDER FORM", geometry.orderForm}};
    for (const auto& b : boxes) {
        const QLabel& label = Label(b.text);
        const PixelRect p = ToPixels(b.place);
        EXPECT_EQ(label.geometry(), QRect(p.left, p.top, p.width, p.height)) << b.text;
        EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(0, 0, 255));
        EXPECT_NEAR(PixelsOf(label), geometry.orderFontPixels, 0.01) << b.text;
        // Too narrow for the words on one line: they take two.
        EXPECT_TRUE(label.wordWrap());
        // One and a half line heights lies between one line and two, so passing means that the
        // text wraps at this width.
        EXPECT_GT(label.heightForWidth(label.width()), label.fontMetrics().height() * 3 / 2);
    }
}

TEST_F(OpeningWindowTest, TheTrailLaysOneCursorATickAndThenStops) {
    // Stops here on a screen whose factor is not in the table, where at() would throw further
    // down.
    ASSERT_TRUE(kTrailLength.contains(factor));
    EXPECT_TRUE(window->animationRunning());
    EXPECT_EQ(window->pointer(), PointerShape::Hourglass);
    EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);

    Tick(4);
    const std::vector<CursorMovieLayer::Cursor> first = Cursors();
    ASSERT_EQ(first.size(), 4);
    // The trail crosses the content area, from just off its left edge.
    const int left =
        static_cast<int>(std::lround(geometry.content.left)) + std::lround(-100 * factor);
    // The step is 29 pixels at each factor, while the start scales: a 640 x 480 screen gives -100,
    // -71, -42 and -13.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(first[i].at, QPoint(left + 29 * i, 0)) << i;
    }

    TickToTheEnd();
    // Far more ticks have passed than the trail has cursors, so an exact count also shows that
    // none was laid after the end.
    EXPECT_EQ(Cursors().size(), kTrailLength.at(factor));
    EXPECT_FALSE(window->animationRunning());
    // Nothing is due any more: the timer itself was stopped, rather than left ticking without
    // effect.
    EXPECT_FALSE(motion.due().has_value());
    EXPECT_EQ(window->pointer(), PointerShape::Default);
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    const int secondRow = std::lround(420 * factor);
    EXPECT_EQ(Cursors().back().at.y(), secondRow);
    // The fifth cursor, the first one laid after the four above, is still on the top row. The
    // trail drops to its second row later.
    EXPECT_EQ(Cursors()[first.size()].at.y(), 0);
}

TEST_F(OpeningWindowTest, EveryTickWritesTheCursorFile) {
    Tick(1);
    ASSERT_TRUE(fx.cursorFilePath().has_value());
    // Deleting the file between two ticks shows that the second tick writes it again, instead of
    // relying on the one already there.
    QFile::remove(*fx.cursorFilePath());
    Tick(1);
    EXPECT_TRUE(QFile::exists(*fx.cursorFilePath()));
}

TEST_F(OpeningWindowTest, TicksWithoutACursorFileShowNothingButStillCount) {
    // Declared before the window that uses them, so that they outlive it.
    IntroFx homeless(IntroFx::ShippedCursorBytes(), [] { return std::optional<QString>(); });
    FakeTimer otherMotion;
    OpeningWindow other(OpeningWindowParts{homeless, clock, otherMotion});
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    AdvanceTo(clock, {&otherMotion},
              clock.Now() + (kTrailLength.at(factor) - 1) * milliseconds(200));
    // One tick short of the full length the trail still runs, and the next tick ends it. At factor
    // 1 these are ticks 48 and 49, the same as for a trail that shows its cursors.
    EXPECT_TRUE(other.animationRunning());
    AdvanceTo(clock, {&otherMotion}, clock.Now() + milliseconds(200));
    EXPECT_FALSE(other.animationRunning());
    EXPECT_TRUE(CursorMovieLayer::CursorsOn(other).empty());
}

class OpeningUnderATempFolder : public OpeningWindowTest,
                                public ::testing::WithParamInterface<testing::UnusableTempFolder> {
};

// With the program's own search for its private folder, under a temporary folder that cannot
// hold one, the start screen still comes up and runs its whole trail, only without cursors,
// and writes nothing anywhere else.
TEST_P(OpeningUnderATempFolder, ComesUpAndRunsItsTrailWithoutCursors) {
    TempFolder temp;
    TempFolder current;
    // A usable folder named here could serve the program as its private place, and the unusable
    // TMPDIR would then go untested.
    const ScopedEnvironment xdg("XDG_RUNTIME_DIR", std::nullopt);
    const ScopedEnvironment tmpdir("TMPDIR", GetParam().make(temp));
    // An empty folder of its own as the current one, so that a file written to a relative path by
    // mistake shows up in the check below.
    const ScopedCurrentFolder here(current.path());
    // Made after the environment is in place, so that whatever it looks up, now or on a later
    // tick, meets these settings.
    IntroFx homeless;
    FakeTimer otherMotion;
    OpeningWindow other(OpeningWindowParts{homeless, clock, otherMotion});
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    EXPECT_TRUE(other.animationRunning());

    AdvanceTo(clock, {&otherMotion}, clock.Now() + kTrailLength.at(factor) * milliseconds(200));
    EXPECT_FALSE(other.animationRunning());
    EXPECT_TRUE(CursorMovieLayer::CursorsOn(other).empty());
    EXPECT_EQ(homeless.tempPath(), std::nullopt);
    EXPECT_TRUE(std::filesystem::is_empty(current.path()));
    EXPECT_FALSE(std::filesystem::exists(temp / "missing"));
    // The missing cursor file must not block the way into the program either.
    testing::ClickLabel(other, "START");
    EXPECT_FALSE(other.isVisible());
}

INSTANTIATE_TEST_SUITE_P(Temps, OpeningUnderATempFolder,
                         ::testing::ValuesIn(testing::kUnusableTempFolders),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(OpeningWindowTest, StartStopsTheTrailAndLeavesItsCursorsOnTheHiddenWindow) {
    QSignalSpy started(window.get(), &OpeningWindow::startClicked);
    Tick(5);
    Click("START");
    EXPECT_EQ(started.count(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->animationRunning());
    EXPECT_FALSE(motion.due().has_value());
    // Time goes on after the click, far beyond the full trail, yet the count must stay at the five
    // cursors laid before it.
    Tick(100);
    EXPECT_EQ(Cursors().size(), 5);
    // isVisible() would be false for a child of a hidden window in any case. isHidden() tells
    // whether the layer itself was hidden.
    EXPECT_FALSE(CursorMovieLayer::Of(*window).isHidden());
}

TEST_F(OpeningWindowTest, TheIntroTuneTurnsThePointerBetweenTheTwoBusyPointers) {
    // The window starts with the hourglass, so the first call must bring the arrow with hourglass
    // and the second must bring the hourglass back.
    window->AlternatePointer();
    EXPECT_EQ(window->pointer(), PointerShape::ArrowWithHourglass);
    EXPECT_EQ(window->cursor().shape(), Qt::BusyCursor);
    window->AlternatePointer();
    EXPECT_EQ(window->pointer(), PointerShape::Hourglass);
    EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
}

TEST_F(OpeningWindowTest, HelpMoreSongsAndOrderFormAskForTheirWindows) {
    QSignalSpy help(window.get(), &OpeningWindow::helpClicked);
    QSignalSpy more(window.get(), &OpeningWindow::moreSongsClicked);
    QSignalSpy order(window.get(), &OpeningWindow::orderFormClicked);
    Click("HELP");
    Click("MORE SONGS");
    Click("ORDER FORM");
    // A second click on the same label must ask again: the window does not remember that it has
    // asked before.
    Click("ORDER FORM");
    EXPECT_EQ(help.count(), 1);
    EXPECT_EQ(more.count(), 1);
    EXPECT_EQ(order.count(), 2);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->animationRunning());
}

TEST_F(OpeningWindowTest, ExitReleasesTheLastCursorAndItsWindowButKeepsTheCursorFile) {
    // Each handler notes how many cursors are left at the moment its signal arrives. That fixes
    // both the order of the signals and the point where the last cursor goes, which is between
    // them: 3, then 2.
    std::vector<std::string> order;
    QObject::connect(window.get(), &OpeningWindow::closing, [&] {
        order.push_back("closing with " + std::to_string(Cursors().size()) + " cursors");
    });
    QObject::connect(window.get(), &OpeningWindow::closed, [&] {
        order.push_back("closed with " + std::to_string(Cursors().size()) + " cursors");
    });
    Tick(3);
    Click("EXIT");
    const std::vector<std::string> expected = {"closing with 3 cursors", "closed with 2 cursors"};
    EXPECT_EQ(order, expected);
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(window->animationRunning());
    // False means that there was nothing left to destroy, because closing had already done it.
    EXPECT_FALSE(fx.DestroyIntroCursor());
    EXPECT_FALSE(fx.DestroyIntroWindow());
    ASSERT_TRUE(fx.cursorFilePath().has_value());
    EXPECT_TRUE(QFile::exists(*fx.cursorFilePath()));
}

TEST_F(OpeningWindowTest, AnyOtherCloseTakesTheSameWay) {
    QSignalSpy closing(window.get(), &OpeningWindow::closing);
    QSignalSpy closed(window.get(), &OpeningWindow::closed);
    // Closes the window without the EXIT label. True means that the window accepted it, and both
    // signals must still come, once each.
    EXPECT_TRUE(window->close());
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(closed.count(), 1);
}

TEST_F(OpeningWindowTest, ReportsActivation) {
    QSignalSpy activated(window.get(), &OpeningWindow::activated);
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // Drops what was reported while the windows first came up. A second window had to become
    // active, since a window that is active already would report no change.
    activated.clear();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(activated.count(), 1);
}

}  // namespace
}  // namespace rollavox
