/*
 * Tests the main piano window as a user meets it: controls in their places, fonts and colours,
 * which labels are enabled, and which signals clicks and pointer moves raise. The fixture shows
 * the window full screen and computes the layout anew from the screen's size, so each position is
 * compared with the layout functions rather than with fixed numbers. Mouse events go to the native
 * window at window coordinates, and Qt finds the control under the point. Two parameterised groups
 * cover a click on each label and the places where a hovered label stays red.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QImage>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>
#include <array>
#include <memory>

#include "windows/ClassicLook.h"
#include "windows/DrawnPicture.h"
#include "windows/LyricsBox.h"
#include "windows/OnScreenKeyboard.h"
#include "windows/PianoKey.h"
#include "windows/PianoWindow.h"
#include "windows/ScreenScale.h"
#include "windows/TransportLabel.h"

namespace rollavox {
namespace {

using Id = TransportLabelId;
// In the order in which the labels stand from left to right, which LabelsReadLeftToRight depends
// on.
constexpr std::array kAllLabels = {Id::Open,   Id::Pause, Id::Play, Id::Midi,
                                   Id::Melody, Id::Reset, Id::Exit};

// Expected places pass through ToPixels, since the layout is in fractions and widgets stand on
// whole pixels.
QRect Pixels(const Rect& rect) {
    const PixelRect p = ToPixels(rect);
    return {p.left, p.top, p.width, p.height};
}

// The window on the test screen, shown as the program shows it.
class PianoWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window = std::make_unique<PianoWindow>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const QSize screen = window->screen()->size();
        geometry = LayOutMainWindow(screen.width(), screen.height(),
                                    ScreenScaleFactor(screen.width(), screen.height()));
    }

    QWindow* handle() const { return window->windowHandle(); }
    TransportLabel& label(Id id) const { return window->label(id); }
    // A child's geometry is relative to its parent, so this is a window coordinate just for direct
    // children of the window.
    QPoint CentreOf(const QWidget& child) const { return child.geometry().center(); }
    // MIDI and EXIT are not among these flags: they stay enabled whatever is passed, as
    // TransportStatesEnableTheirLabels checks.
    void ShowAllEnabled() const {
        window->ShowEnabledLabels(
            {.open = true, .play = true, .melody = true, .pause = true, .reset = true});
    }

    std::unique_ptr<PianoWindow> window;
    MainWindowGeometry geometry;
};

TEST_F(PianoWindowTest, CoversTheScreen) {
    EXPECT_EQ(window->geometry(), window->screen()->geometry());
    EXPECT_TRUE(window->isFullScreen());
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(window->palette().color(QPalette::Window), QColor(kBlack));
}

TEST_F(PianoWindowTest, EveryControlStandsWhereTheLayoutSays) {
    for (int i = 0; i < kKeyCount; ++i) {
        EXPECT_EQ(window->keys().key(i).geometry(), Pixels(KeyRect(geometry, i))) << i;
    }
    EXPECT_EQ(window->lyrics().geometry(), Pixels(geometry.lyricsBox));
    for (const Id id : kAllLabels) {
        // The layout keeps the label places in an array indexed by the numeric value of the
        // label's id.
        const Point& place = geometry.labels[static_cast<int>(id)];
        EXPECT_EQ(label(id).pos(), QPoint(std::lround(place.left), std::lround(place.top)))
            << label(id).text().toStdString();
    }
    const auto pictures = window->findChildren<DrawnPicture*>();
    ASSERT_EQ(pictures.size(), 3);
    std::vector<QRect> places;
    for (const DrawnPicture* picture : pictures) {
        places.push_back(picture->geometry());
    }
    // The order in which the window created its pictures does not matter, so the three places are
    // compared as a set.
    EXPECT_THAT(places, ::testing::UnorderedElementsAre(Pixels(geometry.leftBorder),
                                                        Pixels(geometry.rightBorder),
                                                        Pixels(geometry.topBorder)));
}

TEST_F(PianoWindowTest, LabelsReadLeftToRight) {
    QStringList texts;
    // Lets the first label start at x 0. After that, each label must begin to the right of the
    // last column of the one before it, so no two overlap.
    int previousRight = -1;
    for (const Id id : kAllLabels) {
        texts << label(id).text();
        EXPECT_GT(label(id).x(), previousRight);
        previousRight = label(id).geometry().right();
    }
    EXPECT_EQ(texts.join(' '), "OPEN PAUSE PLAY MIDI MELODY RESET EXIT");
}

TEST_F(PianoWindowTest, FontsAreBoldSerifSizedForTheScreen) {
    // QFontInfo describes the font actually in use, not the one asked for, so a silent
    // substitution of the family shows here.
    const QFontInfo lyrics(window->lyrics().font());
    EXPECT_TRUE(lyrics.bold());
    EXPECT_FALSE(lyrics.underline());
    // From points to pixels: 72 points to the inch, times the screen's dots per inch.
    EXPECT_NEAR(window->lyrics().font().pointSizeF() * window->logicalDpiY() / 72.0,
                geometry.lyricsFontPixels, 0.01);
    EXPECT_THAT(lyrics.family().toStdString(),
                ::testing::AnyOf("Liberation Serif", "Times New Roman"));
    for (const Id id : kAllLabels) {
        const QFontInfo font(label(id).font());
        EXPECT_TRUE(font.bold());
        EXPECT_TRUE(font.underline());
        EXPECT_NEAR(label(id).font().pointSizeF() * window->logicalDpiY() / 72.0,
                    geometry.labelFontPixels, 0.01);
        EXPECT_EQ(label(id).size(), label(id).sizeHint());
    }
}

TEST_F(PianoWindowTest, StartsIdle) {
    EXPECT_EQ(window->lyrics().toPlainText(), "ROLLAVOX");
    // The opening text is not just shown but selected as a whole.
    EXPECT_EQ(window->lyrics().textCursor().selectedText(), "ROLLAVOX");
    for (const Id id : kAllLabels) {
        const bool enabled = id == Id::Open || id == Id::Midi || id == Id::Exit;
        EXPECT_EQ(label(id).isEnabled(), enabled) << label(id).text().toStdString();
        // Holds for the disabled labels too: textColor() stays white for them, and the grey
        // appears when they are painted, as ADisabledLabelIsGreyAndTakesNoClick checks.
        EXPECT_EQ(label(id).textColor(), kHighlightedTextWhite);
    }
}

TEST_F(PianoWindowTest, TransportStatesEnableTheirLabels) {
    window->ShowEnabledLabels(EnabledLabels(TransportSituation::Playing));
    for (const Id id : kAllLabels) {
        const bool enabled = id == Id::Pause || id == Id::Reset || id == Id::Midi || id == Id::Exit;
        EXPECT_EQ(label(id).isEnabled(), enabled) << label(id).text().toStdString();
    }
    // With no flag set, the two labels below must still work, so that the user can leave the
    // window in any state.
    window->ShowEnabledLabels({});
    EXPECT_TRUE(label(Id::Midi).isEnabled());
    EXPECT_TRUE(label(Id::Exit).isEnabled());
}

TEST_F(PianoWindowTest, OnlyTheLyricsBoxTakesTheFocus) {
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(QApplication::focusWidget(), &window->lyrics());
    for (const QWidget* child : window->findChildren<QWidget*>()) {
        // The lyrics box has inner widgets of its own, such as its viewport, whose focus policy is
        // not this window's concern.
        if (child != &window->lyrics() && !window->lyrics().isAncestorOf(child)) {
            EXPECT_EQ(child->focusPolicy(), Qt::NoFocus) << child->metaObject()->className();
        }
    }
}

TEST_F(PianoWindowTest, ReportsActivation) {
    QSignalSpy activated(window.get(), &PianoWindow::activated);
    QSignalSpy deactivated(window.get(), &PianoWindow::deactivated);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Showing the window has already activated it once, and that must not count towards the
    // numbers below.
    activated.clear();

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_EQ(deactivated.count(), 1);
    EXPECT_EQ(activated.count(), 0);

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(activated.count(), 1);
}

TEST_F(PianoWindowTest, BorderPicturesShowADarkStripWithALightLine) {
    for (DrawnPicture* picture : window->findChildren<DrawnPicture*>()) {
        const QImage image = picture->grab().toImage();
        // Reset for each picture: the dark strip and the light line must both be found in the same
        // one.
        bool dark = false;
        bool light = false;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const int value = qGray(image.pixel(x, y));
                // qGray runs from 0 to 255. The wide gap between 50 and 180 keeps middle tones
                // from counting as either.
                dark = dark || value < 50;
                light = light || value > 180;
            }
        }
        EXPECT_TRUE(dark && light);
    }
}

class LabelClickTest : public PianoWindowTest, public ::testing::WithParamInterface<Id> {};

TEST_P(LabelClickTest, ALeftClickReportsItsOwnLabelOnly) {
    using Signal = void (PianoWindow::*)();
    // Must follow the numeric order of the label ids, because the last loop compares the position
    // in this array with the id's value.
    const std::array<Signal, kTransportLabelCount> clickSignals = {
        &PianoWindow::openClicked, &PianoWindow::pauseClicked,  &PianoWindow::playClicked,
        &PianoWindow::midiClicked, &PianoWindow::melodyClicked, &PianoWindow::resetClicked,
        &PianoWindow::exitClicked};
    std::vector<std::unique_ptr<QSignalSpy>> spies;
    spies.reserve(std::size(clickSignals));
    for (const Signal signal : clickSignals) {
        // A signal spy is a QObject and can be neither copied nor moved, so the vector holds
        // pointers.
        spies.push_back(std::make_unique<QSignalSpy>(window.get(), signal));
    }
    // In the idle state most labels are disabled and would ignore the click.
    ShowAllEnabled();
    const QPoint centre = CentreOf(label(GetParam()));

    // The right button goes first, while the counts are still zero, so the single count expected
    // further down can come from the left click alone.
    QTest::mouseClick(handle(), Qt::RightButton, {}, centre);
    for (const auto& spy : spies) {
        EXPECT_EQ(spy->count(), 0);
    }
    QTest::mouseClick(handle(), Qt::LeftButton, {}, centre);
    for (int i = 0; i < kTransportLabelCount; ++i) {
        EXPECT_EQ(spies[i]->count(), i == static_cast<int>(GetParam()) ? 1 : 0) << i;
    }
}

// Names each case after its label, by the id's numeric value, so the array must keep the order of
// the ids. Test names may not hold spaces.
std::string LabelName(const ::testing::TestParamInfo<Id>& info) {
    constexpr std::array<const char*, kTransportLabelCount> kNames = {
        "Open", "Pause", "Play", "Midi", "Melody", "Reset", "Exit"};
    return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Labels, LabelClickTest, ::testing::ValuesIn(kAllLabels), LabelName);

TEST_F(PianoWindowTest, ADisabledLabelIsGreyAndTakesNoClick) {
    QSignalSpy play(window.get(), &PianoWindow::playClicked);
    // The test relies on PLAY being off in the idle state and stops if that ever changes.
    ASSERT_FALSE(label(Id::Play).isEnabled());
    QTest::mouseClick(handle(), Qt::LeftButton, {}, CentreOf(label(Id::Play)));
    EXPECT_EQ(play.count(), 0);

    const QImage image = label(Id::Play).grab().toImage();
    bool grey = false;
    bool white = false;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Smoothed letter edges blend into the background and match neither colour exactly, so
            // one pixel of the pure colour is enough.
            grey = grey || image.pixel(x, y) == kGrayText;
            white = white || image.pixel(x, y) == kHighlightedTextWhite;
        }
    }
    EXPECT_TRUE(grey);
    EXPECT_FALSE(white);
}

TEST_F(PianoWindowTest, ClickingAKeyReportsItsIndex) {
    QSignalSpy pressed(window.get(), &PianoWindow::keyPressed);
    QSignalSpy released(window.get(), &PianoWindow::keyReleased);
    // A click is a press and a release in one, so each signal must come once and carry the same
    // index.
    QTest::mouseClick(handle(), Qt::LeftButton, {}, CentreOf(window->keys().key(47)));
    ASSERT_EQ(pressed.count(), 1);
    ASSERT_EQ(released.count(), 1);
    EXPECT_EQ(pressed.at(0).at(0).toInt(), 47);
    EXPECT_EQ(released.at(0).at(0).toInt(), 47);
}

enum class Place {
    LyricsBox,
    WhiteKey,
    BlackKey,
    LeftBorder,
    TopBorder,
    OtherLabel,
    BareBackground,
    GapBetweenWhiteKeys,
};

// One place to move to from a red label, and whether the label is still red afterwards.
struct HoverCase {
    const char* name;
    Place place;
    bool staysRed;
};

class HoverTest : public PianoWindowTest, public ::testing::WithParamInterface<HoverCase> {
  protected:
    // Turns a place into window coordinates, worked out from the controls' real positions so that
    // it fits any screen size.
    QPoint PointAt(Place place) const {
        const auto pictures = window->findChildren<DrawnPicture*>();
        const QRect key0 = window->keys().key(0).geometry();
        switch (place) {
            case Place::LyricsBox:
                return CentreOf(window->lyrics());
            case Place::WhiteKey:
                // Near the lower end, since further up a black key may cover the white one.
                return {key0.center().x(), key0.bottom() - 4};
            case Place::BlackKey:
                return CentreOf(window->keys().key(40));
            case Place::LeftBorder:
                return Pixels(geometry.leftBorder).center();
            case Place::TopBorder:
                return Pixels(geometry.topBorder).center();
            case Place::OtherLabel:
                return CentreOf(label(Id::Exit));
            case Place::BareBackground:
                // The strip just above the keys: at 640 x 480 this is y 312, and the keys start at
                // 336.
                return {window->width() / 2, static_cast<int>(window->height() * 0.65)};
            case Place::GapBetweenWhiteKeys:
                // right() is the last column of the key itself. At 640 x 480 that is 24 and the
                // next key starts at 27, so x 26 lies between them, at a height below the black
                // keys.
                return {key0.right() + 2, key0.bottom() - 4};
        }
        // Reached just for a value outside the enum, as each of its places returns above.
        return {};
    }
};

// Real moves of the pointer, as the platform reports them.
TEST_P(HoverTest, ALabelTurnsRedAndOnlyBareBackgroundTurnsItBack) {
    ShowAllEnabled();
    // Makes PLAY red first. OPEN must stay white, so the colour follows the pointer and not the
    // enabled state.
    QTest::mouseMove(handle(), CentreOf(label(Id::Play)));
    ASSERT_EQ(label(Id::Play).textColor(), kHoverRed);
    ASSERT_EQ(label(Id::Open).textColor(), kHighlightedTextWhite);

    QTest::mouseMove(handle(), PointAt(GetParam().place));
    // Leaving the label is not what turns it white: a move over the window's own background is.
    // Over another control, the window leaves the label red.
    EXPECT_EQ(label(Id::Play).textColor(), GetParam().staysRed ? kHoverRed : kHighlightedTextWhite);
}

INSTANTIATE_TEST_SUITE_P(
    Places, HoverTest,
    ::testing::Values(HoverCase{"LyricsBox", Place::LyricsBox, true},
                      HoverCase{"WhiteKey", Place::WhiteKey, true},
                      HoverCase{"BlackKey", Place::BlackKey, true},
                      HoverCase{"LeftBorder", Place::LeftBorder, true},
                      HoverCase{"TopBorder", Place::TopBorder, true},
                      HoverCase{"OtherLabel", Place::OtherLabel, true},
                      HoverCase{"BareBackground", Place::BareBackground, false},
                      HoverCase{"GapBetweenWhiteKeys", Place::GapBetweenWhiteKeys, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PianoWindowTest, BareBackgroundTurnsEveryLabelWhite) {
    QTest::mouseMove(handle(), CentreOf(label(Id::Open)));
    QTest::mouseMove(handle(), CentreOf(label(Id::Midi)));
    // Passing straight from label to label leaves each one red, so three are red at once before
    // the background is touched.
    QTest::mouseMove(handle(), CentreOf(label(Id::Exit)));
    ASSERT_EQ(label(Id::Midi).textColor(), kHoverRed);
    // A single move over the background must clear them together, not just the label left last.
    QTest::mouseMove(handle(), {5, static_cast<int>(window->height() * 0.65)});
    for (const Id id : kAllLabels) {
        EXPECT_EQ(label(id).textColor(), kHighlightedTextWhite);
    }
}

}  // namespace
}  // namespace rollavox
