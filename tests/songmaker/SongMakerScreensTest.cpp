// The Song Maker on screens from 640 x 480 to 2560 x 1440: its designed size times the screen's
// factor, on the screen, its controls apart and their words whole.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>

#include "songmaker/SongMakerWindow.h"
#include "songmaker/SongMakingRig.h"
#include "support/FakeDialogs.h"
#include "windows/WidgetPlace.h"

namespace rollavox {
namespace {

// The rig is a base class and the window a member, so the song making that the window is built on
// exists before it and outlives it.
class SongMakerScreensTest : public ::testing::Test, protected testing::SongMakingRig {
  protected:
    std::vector<QWidget*> Controls() {
        std::vector<QWidget*> controls;
        // Only direct children are taken, because their geometry is in the window's own
        // coordinates and can be compared with each other. Children without an object name are
        // passed over.
        for (QWidget* child : window.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (!child->objectName().isEmpty()) {
                controls.push_back(child);
            }
        }
        return controls;
    }

    testing::FakeDialogs dialogs;
    SongMakerWindow window{making, dialogs};
};

// The expected size is computed from the designed size in twips and the factor of the screen the
// test runs on, so the same test holds at different resolutions. The available geometry leaves out
// space the desktop keeps for itself, such as a taskbar.
TEST_F(SongMakerScreensTest, TheWindowIsItsDesignedSizeTimesTheFactorAndFitsTheScreen) {
    const QScreen& screen = *QGuiApplication::primaryScreen();
    const double factor = ScreenFactorOf(window);
    EXPECT_EQ(window.size(),
              QSize(TwipsToWholePixels(7800, factor), TwipsToWholePixels(5880, factor)));
    EXPECT_LE(window.width(), screen.availableGeometry().width());
    EXPECT_LE(window.height(), screen.availableGeometry().height());
}

TEST_F(SongMakerScreensTest, EachControlLiesInsideTheWindowApartFromTheOthers) {
    const std::vector<QWidget*> controls = Controls();
    // Without this the loops below would pass on an empty list, for instance if the controls lost
    // their names.
    ASSERT_GT(controls.size(), 20U);
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const QWidget& one = *controls[i];
        EXPECT_TRUE(window.rect().contains(one.geometry())) << one.objectName().toStdString();
        // Starting at i + 1 compares each pair once and no control with itself. Rectangles that
        // merely touch do not intersect, so neighbours may share an edge.
        for (std::size_t j = i + 1; j < controls.size(); ++j) {
            EXPECT_FALSE(one.geometry().intersects(controls[j]->geometry()))
                << one.objectName().toStdString() << " and "
                << controls[j]->objectName().toStdString();
        }
    }
}

// The longest texts each line shows: the slowest tempo's step and the first thing to do.
TEST_F(SongMakerScreensTest, EveryCaptionAndButtonShowsItsWordsWhole) {
    window.findChild<QSpinBox*>(QStringLiteral("Tempo"))->setValue(SongShape::kSlowestTempo);
    // Unlike Controls(), this search goes through all levels and includes labels without a name.
    // The width is measured as one line of text, so a caption that would have to wrap fails here.
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        const int needed = label->fontMetrics().horizontalAdvance(label->text());
        EXPECT_LE(needed, label->contentsRect().width()) << label->text().toStdString();
        EXPECT_LE(label->fontMetrics().height(), label->contentsRect().height())
            << label->text().toStdString();
    }
    for (const QPushButton* button : window.findChildren<QPushButton*>()) {
        const int needed = button->fontMetrics().horizontalAdvance(button->text());
        // A button is measured by its full width, frame included, so the text has to be strictly
        // narrower.
        EXPECT_LT(needed, button->width()) << button->text().toStdString();
    }
}

}  // namespace
}  // namespace rollavox
