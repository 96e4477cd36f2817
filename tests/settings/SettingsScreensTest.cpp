// The settings and transposition windows on the screen the test runs on: every designed place
// and font size times the screen's factor, at 640 x 480 exactly the places they were drawn at.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <cmath>

#include "playback/SequencerFixture.h"
#include "settings/KeySetWindow.h"
#include "settings/SettingsWindow.h"
#include "support/FakeDialogs.h"
#include "windows/ScreenScale.h"

namespace rollavox {
namespace {

// primaryScreen() needs the application object. The fixtures call this from a member initialiser,
// which runs for each test, after the global test environment has been set up.
double ScreenFactor() {
    const QSize screen = QGuiApplication::primaryScreen()->size();
    return ScreenScaleFactor(screen.width(), screen.height());
}

// A place in twips at a factor, each edge to the nearest pixel.
QRect Scaled(QRect twips, double factor) {
    // The factor is applied before the single rounding, so at a fractional factor no second
    // rounding error is added. At factor 1, 1020 twips give pixel 68.
    const auto pixel = [factor](int value) {
        return static_cast<int>(std::lround(value * factor / kTwipsPerPixel));
    };
    const int left = pixel(twips.left());
    const int top = pixel(twips.top());
    // Width and height are differences of rounded edges, not rounded lengths, so neighbours that
    // share an edge in twips share it in pixels too. For Close at factor 1.5 the top is 373.5,
    // rounded to 374, and the bottom 414, which gives a height of 40, while 405 twips rounded
    // alone would give 41. The far edge is left plus width because QRect::right() lies one unit
    // short of it.
    return {left, top, pixel(twips.left() + twips.width()) - left,
            pixel(twips.top() + twips.height()) - top};
}

QRect Times(QRect pixels, int factor) {
    return {pixels.topLeft() * factor, pixels.size() * factor};
}

// Points are turned into pixels at 96 to the inch, and only the scaled result is rounded. 8 points
// are 10.67 pixels, so 11 at factor 1 but 21, not 22, at factor 2.
int FontPixelsAt(double points, double factor) {
    return static_cast<int>(std::lround(points * 96.0 / 72.0 * factor));
}

// The control's place, in twips as designed and in pixels as the window has always been at
// factor 1.
struct Place {
    // The object name by which the tests look the control up, also shown when an expectation
    // fails.
    const char* name;
    QRect twips;
    QRect pixels;
};

// Where a control stands, at factor 1 and 2 exactly its drawn place in whole pixels, and at
// every factor its designed place scaled.
void ExpectAtItsPlace(const QRect& actual, const Place& place, double factor) {
    EXPECT_EQ(actual, Scaled(place.twips, factor)) << place.name;
    // The pixel places are written out by hand and do not pass through Scaled, so a mistake in its
    // rounding cannot hide here. Both factors are exact as doubles, which makes the plain
    // comparison reliable.
    if (factor == 1.0 || factor == 2.0) {
        EXPECT_EQ(actual, Times(place.pixels, static_cast<int>(factor))) << place.name;
    }
}

// The window's whole frame lies on the screen.
void ExpectOnTheScreen(const QWidget& window) {
    // This is the full screen area, not the part left free by panels, and the frame compared with
    // it includes the title bar.
    const QRect screen = window.screen()->geometry();
    EXPECT_TRUE(screen.contains(window.frameGeometry()))
        << "frame " << window.frameGeometry().width() << "x" << window.frameGeometry().height()
        << " at " << window.frameGeometry().x() << "," << window.frameGeometry().y();
}

class SettingsWindowScreen : public testing::SequencerFixture {
  protected:
    template <class T>
    T* Find(const char* name) {
        // ASSERT_NE cannot be used in a function that returns a value, so a missing control is
        // reported here and null is returned.
        T* found = window.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // The keys sit in a container of their own, so their geometry() is relative to that. Mapping
    // them to the central widget gives places comparable with the designed ones.
    QRect InClient(const QWidget& widget) {
        return {widget.mapTo(window.centralWidget(), QPoint(0, 0)), widget.size()};
    }

    double factor = ScreenFactor();
    TempoChange tempo{state, player};
    // window is built from tempo and dialogs, so both stay declared above it.
    testing::FakeDialogs dialogs;
    SettingsWindow window{SettingsWindowParts{midi, tone, state, tempo, dialogs}};
};

TEST_F(SettingsWindowScreen, ScalesEveryPlaceAndTheFontWithTheScreen) {
    EXPECT_DOUBLE_EQ(window.factor(), factor);
    // The window's place and its client's size, each length scaled on its own.
    const auto length = [this](int twips) {
        return static_cast<int>(std::lround(twips * factor / kTwipsPerPixel));
    };
    // Placed over the main window's content, centred on a wide screen.
    const QSize screen = window.screen()->size();
    // The content is as wide as a 4:3 picture of the screen's height, but never wider than the
    // screen. On 1920 x 1080 it is 1440 wide and starts at 240; on 640 x 480 it starts at 0.
    const int contentLeft =
        (screen.width() - std::min(screen.width(), screen.height() * 4 / 3)) / 2;
    EXPECT_EQ(window.pos(), QPoint(contentLeft + length(1020), length(645)));
    EXPECT_EQ(window.centralWidget()->size(), QSize(length(7470), length(4215)));
    if (factor == 1.0) {
        EXPECT_EQ(window.pos(), QPoint(68, 43));
        EXPECT_EQ(window.centralWidget()->size(), QSize(498, 281));
    }
    EXPECT_EQ(window.minimumSize(), window.maximumSize());

    const Place places[] = {
        {"List1", {120, 15, 7215, 1620}, {8, 1, 481, 108}},
        {"vol", {120, 2160, 255, 1935}, {8, 144, 17, 129}},
        {"Modulation", {600, 2160, 255, 1935}, {40, 144, 17, 129}},
        {"Bend", {1080, 2160, 255, 1935}, {72, 144, 17, 129}},
        {"Reverb", {1560, 2160, 255, 1935}, {104, 144, 17, 129}},
        {"Chorus", {2040, 2160, 255, 1935}, {136, 144, 17, 129}},
        {"SynthVolume", {2520, 2160, 255, 1935}, {168, 144, 17, 129}},
        {"ShowMap", {6390, 2010, 945, 450}, {426, 134, 63, 30}},
        {"VolSet", {6390, 2460, 945, 435}, {426, 164, 63, 29}},
        {"SetKey", {6390, 2895, 945, 420}, {426, 193, 63, 28}},
        {"Reset", {6390, 3315, 945, 420}, {426, 221, 63, 28}},
        {"Close", {6390, 3735, 945, 405}, {426, 249, 63, 27}},
    };
    for (const Place& place : places) {
        ExpectAtItsPlace(Find<QWidget>(place.name)->geometry(), place, factor);
    }
    // The outermost white keys and the outermost black keys, which bound the other eight.
    const Place keys[] = {
        {"Key0", {2790, 1995, 465, 2175}, {186, 133, 31, 145}},
        {"Key11", {5760, 1995, 465, 2175}, {384, 133, 31, 145}},
        {"Key1", {3120, 1980, 315, 1185}, {208, 132, 21, 79}},
        {"Key10", {5595, 1980, 315, 1185}, {373, 132, 21, 79}},
    };
    for (const Place& key : keys) {
        ExpectAtItsPlace(InClient(*Find<QLabel>(key.name)), key, factor);
    }

    const int fontPixels = FontPixelsAt(8, factor);
    EXPECT_EQ(window.font().pixelSize(), fontPixels);
    EXPECT_EQ(window.menuBar()->font().pixelSize(), fontPixels);
    // A menu is a popup window, and by default Qt does not hand a parent's font down to another
    // window, so each menu is checked by itself.
    for (const QMenu* menu : window.menuBar()->findChildren<QMenu*>()) {
        EXPECT_EQ(menu->font().pixelSize(), fontPixels) << menu->title().toStdString();
    }
    if (factor == 1.0) {
        EXPECT_EQ(fontPixels, 11);
    }
}

TEST_F(SettingsWindowScreen, FitsOnTheScreenWithNothingCoveringItsNeighbour) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ExpectOnTheScreen(window);
    if (factor == 1.0) {
        // The client is 281 pixels high at this factor, which leaves 18 for the menu bar.
        EXPECT_EQ(window.size(), QSize(498, 299));
    }

    // The captions above the bars, the keyboard's title and the keys, clear of each other.
    QList<QRect> taken;
    for (const char* name : {"volLabel", "ModulationLabel", "BendLabel", "ReverbLabel",
                             "ChorusLabel", "SynthVolumeLabel"}) {
        const QLabel* label = Find<QLabel>(name);
        taken << label->geometry();
        EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << name;
    }
    taken << Find<QWidget>("Key0")->parentWidget()->geometry()
          << Find<QWidget>("List1")->geometry();
    // Each pair is compared once. In a failure message 0 to 5 are the captions in the order above,
    // 6 is the keyboard and 7 the list. Rectangles that merely touch do not count as intersecting.
    for (int i = 0; i < taken.size(); ++i) {
        for (int j = i + 1; j < taken.size(); ++j) {
            EXPECT_FALSE(taken[i].intersects(taken[j])) << i << " and " << j;
        }
    }
    for (const char* name : {"ShowMap", "VolSet", "SetKey", "Reset", "Close"}) {
        const auto* button = Find<QPushButton>(name);
        EXPECT_LT(button->fontMetrics().horizontalAdvance(button->text()), button->width()) << name;
    }
    // The longest instrument name fits its column, and a row its text.
    const QListWidget* list = Find<QListWidget>("List1");
    EXPECT_LT(list->fontMetrics().horizontalAdvance(QStringLiteral("CaliopLd")),
              list->gridSize().width());
    EXPECT_GT(list->gridSize().height(), list->fontMetrics().height());
}

// A pressed black key sinks by its ten twips, at least a pixel, and comes back up.
TEST_F(SettingsWindowScreen, APressedBlackKeySinksByItsScaledStep) {
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QLabel* key = Find<QLabel>("Key3");
    const int height = key->height();
    // Ten twips are 0.67 pixel at factor 1 and 1.33 at factor 2, one pixel both times, and 2 at
    // factor 3. Below a factor of 0.75 they would round to nothing, hence the minimum.
    const int sink = std::max(1, static_cast<int>(std::lround(10 * factor / kTwipsPerPixel)));
    QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, key->mapTo(&window, QPoint(2, 2)));
    EXPECT_EQ(key->height(), height - sink);
    QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {},
                        key->mapTo(&window, QPoint(2, 2)));
    EXPECT_EQ(key->height(), height);
}

class KeySetWindowScreen : public ::testing::Test {
  protected:
    double factor = ScreenFactor();
    ProfileStore store;
    SongRoll roll{store};
    PlaybackState state;
    // window takes state and roll, and roll takes store, so the members are declared in that
    // order.
    KeySetWindow window{state, roll};
};

TEST_F(KeySetWindowScreen, TakesItsShareOfTheScreenWithTheControlsScaled) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The window takes a share of each screen side separately, 384 x 240 at 128,48 on 640 x 480,
    // while its controls follow the one screen factor. The two can drift apart on screens of other
    // proportions, which is why each control is also checked to lie inside the window.
    EXPECT_EQ(window.size(), QSize(qRound(0.6 * screen.width()), qRound(0.5 * screen.height())));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.pos(), QPoint(qRound(0.2 * screen.width()), qRound(0.1 * screen.height())));
    ExpectOnTheScreen(window);

    const Place places[] = {
        {"OldKey", {630, 165, 4005, 450}, {42, 11, 267, 30}},
        {"KeyScale", {690, 900, 4275, 345}, {46, 60, 285, 23}},
        {"KeyScroll", {675, 1350, 4365, 600}, {45, 90, 291, 40}},
        {"KeyOk", {1320, 2205, 900, 420}, {88, 147, 60, 28}},
        {"KeyCancel", {3435, 2205, 930, 420}, {229, 147, 62, 28}},
    };
    for (const Place& place : places) {
        const auto* control = window.findChild<QWidget*>(QString::fromLatin1(place.name));
        ASSERT_NE(control, nullptr) << place.name;
        ExpectAtItsPlace(control->geometry(), place, factor);
        EXPECT_TRUE(window.rect().contains(control->geometry())) << place.name;
    }
    const auto* oldKey = window.findChild<QLabel*>(QStringLiteral("OldKey"));
    EXPECT_EQ(oldKey->font().family(), "Liberation Serif");
    // 12 points are 16 pixels at factor 1, while the rest of the window uses 8 points.
    EXPECT_EQ(oldKey->font().pixelSize(), FontPixelsAt(12, factor));
    EXPECT_EQ(window.font().pixelSize(), FontPixelsAt(8, factor));
    const auto* scale = window.findChild<QLabel*>(QStringLiteral("KeyScale"));
    EXPECT_LE(scale->fontMetrics().horizontalAdvance(scale->text()), scale->width());
}

}  // namespace
}  // namespace rollavox
