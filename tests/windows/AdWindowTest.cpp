/*
 * Shows a real window on a fake clock and timer and checks its frame, labels, text, caption count
 * and the ways it ends. The fixture wires the window's two request signals to the info windows and
 * records title changes, so a test moves time with RunFor, clicks a label by its text or closes
 * the window, then reads captions, ends and the open info pages. Expected places come from AdFrame
 * and LayOutAd with the size of the screen the test runs on, so the window has to be on screen
 * before anything is measured.
 */
#include <gtest/gtest.h>

#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <memory>

#include "support/FakeTime.h"
#include "support/LabelClicks.h"
#include "windows/AdLayout.h"
#include "windows/AdWindow.h"
#include "windows/ClassicLook.h"
#include "windows/ClickLabel.h"
#include "windows/InfoWindows.h"
#include "windows/ScreenScale.h"
#include "windows/WindowFrame.h"

namespace rollavox {
namespace {

using testing::AdvanceTo;
using testing::FakeClock;
using testing::FakeTimer;
using testing::milliseconds;

// Takes a layout rectangle to whole pixels with ToPixels, giving the form in which Qt reports a
// widget's geometry.
QRect Pixels(const Rect& rect) {
    const PixelRect p = ToPixels(rect);
    return {p.left, p.top, p.width, p.height};
}

// A point is 1/72 inch, so points times dots per inch over 72 gives pixels: 14.25 pt at 96 dpi is
// 19.
double PixelsOf(const QWidget& widget) {
    return widget.font().pointSizeF() * widget.logicalDpiY() / 72.0;
}

// The window is built from the clock, the timer and a callback that raises ends, so these are
// declared before it and outlive it.
class AdWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        QObject::connect(window.get(), &AdWindow::orderFormRequested,
                         [this] { info.Show(InfoPage::OrderForm, *window); });
        QObject::connect(window.get(), &AdWindow::moreSongsRequested,
                         [this] { info.Show(InfoPage::MoreSongs, *window); });
        // Connected after the window is built, so captions holds only later changes: the first
        // entry is the one ending in 10, not the title without a number.
        QObject::connect(window.get(), &QWidget::windowTitleChanged,
                         [this](const QString& title) { captions << title; });
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const QSize screen = window->screen()->size();
        factor = ScreenScaleFactor(screen.width(), screen.height());
    }

    // No real time passes: the fake clock moves on by the span, with endAd as the only timer to
    // run.
    void RunFor(milliseconds span) { AdvanceTo(clock, {&endAd}, clock.Now() + span); }

    QLabel& Label(const char* text) const { return testing::FindLabel(*window, text); }
    void Click(const char* text) const { testing::ClickLabel(*window, text); }

    FakeClock clock;
    FakeTimer endAd;
    int ends = 0;
    InfoWindows info;
    std::unique_ptr<AdWindow> window =
        std::make_unique<AdWindow>(AdWindowParts{clock, endAd, [this] { ++ends; }});
    QStringList captions;
    double factor = 1;
};

TEST_F(AdWindowTest, ASingleFixedBorderWithOnlyACloseBox) {
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Exiting: Please Stand By..."));
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    // Equal smallest and largest sizes leave the user nothing to resize.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
}

TEST_F(AdWindowTest, SevenTenthsOfTheScreenInTheMiddle) {
    const QSize screen = window->screen()->size();
    const QRect frame = Pixels(AdFrame(screen.width(), screen.height()));
    EXPECT_EQ(window->frameGeometry(), frame);
    EXPECT_EQ(OuterSize(*window), frame.size());
}

TEST_F(AdWindowTest, LabelsAndOfferTextStandWhereTheLayoutSays) {
    // The layout takes the outer width but the inner width and height, as frame and client area
    // differ by the border and the title bar.
    const AdGeometry g =
        LayOutAd(OuterSize(*window).width(), window->width(), window->height(), factor);
    const struct {
        const char* text;
        Rect place;
        QRgb color;
    } labels[] = {{"Exit", g.closer, qRgb(0, 255, 0)},
                  {"Order Form", g.order, qRgb(0, 0, 255)},
                  {"More Songs", g.songs, qRgb(0, 0, 255)}};
    for (const auto& l : labels) {
        const QLabel& label = Label(l.text);
        EXPECT_EQ(label.geometry(), Pixels(l.place)) << l.text;
        EXPECT_EQ(label.palette().color(QPalette::WindowText), QColor(l.color)) << l.text;
        EXPECT_TRUE(label.font().bold() && label.font().underline()) << l.text;
        EXPECT_NEAR(PixelsOf(label), 19, 0.01) << l.text;  // 14.25 pt on every screen
    }
    // isHidden() tells of the label's own state, so this holds whether or not its window is on
    // screen.
    EXPECT_TRUE(Label("Exit").isHidden());

    // Found by its exact text among all the labels of the window; the assertion below stops the
    // test before a null pointer is used.
    const QLabel* heading = nullptr;
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        if (label->text() == QLatin1String("Special Offer")) {
            heading = label;
        }
    }
    ASSERT_NE(heading, nullptr);
    EXPECT_EQ(heading->geometry(), Pixels(g.offer));
    EXPECT_EQ(heading->palette().color(QPalette::WindowText), QColor(192, 0, 0));
    EXPECT_TRUE(heading->font().bold() && heading->font().italic());
    EXPECT_NEAR(PixelsOf(*heading), 32 * factor, 0.01);

    const QPlainTextEdit& text = window->offerText();
    EXPECT_EQ(text.geometry(), Pixels(g.offerText));
    // The text starts where the heading ends and takes all the height left, without a gap or an
    // overlap from rounding.
    EXPECT_EQ(text.y(), heading->height());
    EXPECT_EQ(text.height(), window->height() - heading->height());
    EXPECT_TRUE(text.isReadOnly());
    EXPECT_EQ(text.document()->defaultTextOption().alignment(), Qt::AlignHCenter);
    EXPECT_NEAR(PixelsOf(text), 13 * factor, 0.01);
}

TEST_F(AdWindowTest, TheOfferTextNamesTwelveProgramsOnTheCd) {
    const QStringList lines = window->offerText().toPlainText().split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 18);
    EXPECT_EQ(lines[0], QStringLiteral("          * SPECIAL *"));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[2], QStringLiteral("Purchase any song collection for only $12.50"));
    EXPECT_EQ(lines[3], QStringLiteral("recieve a FREE CD containing:"));
    EXPECT_EQ(lines[4], QString());
    for (int i = 5; i < 17; ++i) {
        EXPECT_TRUE(lines[i].startsWith(QStringLiteral("  * "))) << i;
        EXPECT_TRUE(lines[i].contains(QStringLiteral(" - "))) << i;
    }
    EXPECT_EQ(lines[17], QStringLiteral("  * Email technical support for PC troubles"));
}

// Tick n comes after n seconds and shows 11 - n: the ninth shows 2, the tenth shows 1 and calls
// the end callback in the same step. Ten more seconds must add neither a caption nor a second end.
TEST_F(AdWindowTest, CountsTenDownToOneInTheCaptionThenEndsTheProgram) {
    RunFor(milliseconds(9000));
    ASSERT_EQ(captions.size(), 9);
    EXPECT_EQ(captions.front(), QStringLiteral("Exiting: Please Stand By...10"));
    EXPECT_EQ(captions.back(), QStringLiteral("Exiting: Please Stand By...2"));
    EXPECT_EQ(ends, 0);
    RunFor(milliseconds(1000));
    EXPECT_EQ(captions.back(), QStringLiteral("Exiting: Please Stand By...1"));
    EXPECT_EQ(ends, 1);
    RunFor(milliseconds(10'000));
    EXPECT_EQ(captions.size(), 10);
    EXPECT_EQ(ends, 1);
}

// The arrow stays until the first tick; then odd ticks give the busy pointer and even ticks the
// wait pointer.
TEST_F(AdWindowTest, ThePointerTakesTurnsEachSecond) {
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    RunFor(milliseconds(1000));
    EXPECT_EQ(window->cursor().shape(), Qt::BusyCursor);
    RunFor(milliseconds(1000));
    EXPECT_EQ(window->cursor().shape(), Qt::WaitCursor);
    RunFor(milliseconds(1000));
    EXPECT_EQ(window->cursor().shape(), Qt::BusyCursor);
}

TEST_F(AdWindowTest, AFirstCloseOpensTheOrderFormAndShowsExitASecondEnds) {
    RunFor(milliseconds(2000));
    // close() returns false when the window refuses the close event, so the window stays on screen
    // and the order form opens instead.
    EXPECT_FALSE(window->close());
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(Label("Exit").isHidden());
    ASSERT_NE(info.open(InfoPage::OrderForm), nullptr);
    EXPECT_TRUE(info.open(InfoPage::OrderForm)->isVisible());
    EXPECT_EQ(ends, 0);
    RunFor(milliseconds(30'000));
    EXPECT_EQ(captions.size(), 2);
    EXPECT_EQ(ends, 0);

    // The second close is refused as well; the program ends through the callback, not by this
    // window going away.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(ends, 1);
}

TEST_F(AdWindowTest, ExitEndsTheProgram) {
    // Exit is hidden until the count has been stopped, so another label has to be clicked first.
    Click("Order Form");
    Click("Exit");
    EXPECT_EQ(ends, 1);
}

TEST_F(AdWindowTest, OrderFormStopsTheCountForGood) {
    RunFor(milliseconds(3000));
    Click("Order Form");
    // The third tick had set the busy pointer, so the plain arrow here comes from the click.
    EXPECT_EQ(window->cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(Label("Exit").isHidden());
    ASSERT_NE(info.open(InfoPage::OrderForm), nullptr);
    RunFor(milliseconds(60'000));
    EXPECT_EQ(captions.size(), 3);
    EXPECT_EQ(ends, 0);
    // Shown again after the user closed it.
    info.open(InfoPage::OrderForm)->close();
    QTest::qWait(0);
    // A closed info window is deleted by a posted event. Delivering it here makes open() give
    // null, so the next click has to build a new window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(info.open(InfoPage::OrderForm), nullptr);
    Click("Order Form");
    EXPECT_NE(info.open(InfoPage::OrderForm), nullptr);
    EXPECT_EQ(ends, 0);
}

TEST_F(AdWindowTest, MoreSongsStopsTheCountForGood) {
    RunFor(milliseconds(5000));
    Click("More Songs");
    EXPECT_FALSE(Label("Exit").isHidden());
    ASSERT_NE(info.open(InfoPage::MoreSongs), nullptr);
    EXPECT_EQ(info.open(InfoPage::OrderForm), nullptr);
    RunFor(milliseconds(60'000));
    // Five ticks went by before the click, and a further minute adds no caption.
    EXPECT_EQ(captions.size(), 5);
    EXPECT_EQ(ends, 0);
}

}  // namespace
}  // namespace rollavox
