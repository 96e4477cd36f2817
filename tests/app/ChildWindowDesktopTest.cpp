// The program's child windows under a real window manager: each stays in front of the window
// it was opened from, whatever the user does in it or in the full-screen main window, and each
// information window shows its frame and close box on the screen.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>

#include "app/DesktopFixture.h"
#include "app/QtDialogs.h"
#include "support/LabelClicks.h"

namespace rollavox {
namespace {

using testing::DesktopTest;
using testing::XRect;

// The first shown top-level window with this caption; null when none is shown.
QWidget* ShownWindow(const QString& caption) {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == caption) {
            return window;
        }
    }
    return nullptr;
}

// The whole program under openbox, with real message boxes, its main window shown by a real
// click on START.
class ChildWindows : public DesktopTest {
  protected:
    void SetUp() override {
        DesktopTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        const std::string failure = desktop().StartWindowManager();
        ASSERT_TRUE(failure.empty()) << failure;
        dialogBoxes = &realBoxes;
        app = std::make_unique<Application>(Services());
        ASSERT_TRUE(app->Start());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&app->opening()));
        ASSERT_TRUE(Click(testing::FindLabel(app->opening(), "START")));
        ASSERT_TRUE(Settles([this] { return Active(app->piano()); }));
    }
    void TearDown() override {
        if (app != nullptr && app->ended()) {
            // The end tells Qt's loops to quit, which would close every later box at once; a
            // turn of the main loop clears that for the next test.
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            QCoreApplication::exec();
        }
        app.reset();
        DesktopTest::TearDown();
    }

    void OpenSettings() {
        ASSERT_TRUE(Click(testing::FindLabel(app->piano(), "MIDI")));
        ASSERT_TRUE(Settles([this] { return Active(app->settings()); }));
    }
    QPushButton& SettingsButton(const char* name) const {
        return *app->settings().findChild<QPushButton*>(QString::fromLatin1(name));
    }
    // Chooses from the settings window's menu bar with real clicks: the menu, then its item;
    // or, with no item, the menu bar's own command.
    void ChooseFromMenu(const char* menu, const char* item = nullptr) const {
        QMenuBar& bar = *app->settings().menuBar();
        QAction* command = nullptr;
        for (QAction* action : bar.actions()) {
            if (action->text() == QString::fromLatin1(menu)) {
                command = action;
            }
        }
        ASSERT_NE(command, nullptr) << menu;
        ASSERT_TRUE(ClickAt(bar, bar.actionGeometry(command).center()));
        if (item == nullptr) {
            return;
        }
        QMenu& items = *command->menu();
        ASSERT_TRUE(Settles([&] { return Placed(items); }));
        for (QAction* action : items.actions()) {
            if (action->text() == QString::fromLatin1(item)) {
                ASSERT_TRUE(ClickAt(items, items.actionGeometry(action).center()));
                return;
            }
        }
        ADD_FAILURE() << "no menu item " << item;
    }
    // Types `key` into the next modal box once it has the focus, noting what it stays in
    // front of.
    void AnswerWhenAsked(const char* key) {
        answer_ = std::make_unique<QTimer>();
        QObject::connect(answer_.get(), &QTimer::timeout, [this, key] {
            QWidget* box = QApplication::activeModalWidget();
            if (box != nullptr && Active(*box)) {
                answer_->stop();
                askedInFrontOf = testing::TransientFor(display(), XId(*box));
                desktop().Xdotool({"key", key});
            }
        });
        answer_->start(50);
    }
    bool Answered() const { return !answer_->isActive(); }
    // A real click where the close box of a window's frame is drawn: in the title bar, at its
    // right end.
    bool ClickCloseBox(const QWidget& window) const {
        const XRect frame = testing::FrameRect(display(), XId(window));
        const int titleBar = window.mapToGlobal(QPoint(0, 0)).y() - frame.y;
        constexpr int kFromTheRight = 10;
        return desktop().Xdotool({"mousemove",
                                  std::to_string(frame.x + frame.width - kFromTheRight),
                                  std::to_string(frame.y + titleBar / 2), "click", "1"});
    }

    QtDialogs realBoxes;
    std::unique_ptr<Application> app;
    std::uint32_t askedInFrontOf = 0;

  private:
    std::unique_ptr<QTimer> answer_;
};

struct SettingsStep {
    const char* name;
    std::function<void(ChildWindows&)> run;

    friend void PrintTo(const SettingsStep& step, std::ostream* out) { *out << step.name; }
};

class SettingsInFront : public ChildWindows, public ::testing::WithParamInterface<SettingsStep> {
  public:
    void TestRangeAnsweredWithEnter() {
        AnswerWhenAsked("Return");
        ChooseFromMenu("Test Range");
        EXPECT_TRUE(Settles([this] { return Answered(); }));
        EXPECT_EQ(askedInFrontOf, XId(app->settings()));
    }
    void KeyMapEditorLeft() {
        ASSERT_TRUE(Click(SettingsButton("ShowMap")));
        QWidget* editor = nullptr;
        ASSERT_TRUE(Settles([&] { return (editor = ShownWindow(QStringLiteral("Key Map"))); }));
        ASSERT_TRUE(Settles([&] { return Active(*editor); }));
        EXPECT_EQ(testing::TransientFor(display(), XId(*editor)), XId(app->settings()));
        EXPECT_TRUE(Settles([&] { return StackedAbove(*editor, app->settings()); }));
        QPushButton* exit = nullptr;
        for (QPushButton* button : editor->findChildren<QPushButton*>()) {
            if (button->text() == QStringLiteral("Exit Key Map")) {
                exit = button;
            }
        }
        ASSERT_NE(exit, nullptr);
        ASSERT_TRUE(Click(*exit));
        EXPECT_TRUE(Settles([&] { return !editor->isVisible(); }));
    }
    void NoVolumeControlToldInABox() {
        AnswerWhenAsked("Return");
        ASSERT_TRUE(Click(SettingsButton("VolSet")));
        EXPECT_TRUE(Settles([this] { return Answered(); }));
        EXPECT_EQ(askedInFrontOf, XId(app->settings()));
    }
    void SongKeyCancelled() {
        ASSERT_TRUE(Click(SettingsButton("SetKey")));
        QWidget* keySet = nullptr;
        ASSERT_TRUE(Settles([&] {
            return (keySet =
                        ShownWindow(QStringLiteral("Transpose key up or down by half steps.")));
        }));
        ASSERT_TRUE(Settles([&] { return Active(*keySet); }));
        EXPECT_EQ(testing::TransientFor(display(), XId(*keySet)), XId(app->settings()));
        EXPECT_TRUE(Settles([&] { return StackedAbove(*keySet, app->settings()); }));
        ASSERT_TRUE(Click(*keySet->findChild<QPushButton*>(QStringLiteral("KeyCancel"))));
        EXPECT_TRUE(Settles([&] { return !keySet->isVisible(); }));
    }
    void HelpReadAndLeftWithEscape() {
        ChooseFromMenu("Help", "Program");
        QPointer<QWidget> help;
        ASSERT_TRUE(Settles([&] { return (help = ShownWindow(QStringLiteral("ROLLAVOX HELP"))); }));
        ASSERT_TRUE(Settles([&] { return Active(*help); }));
        EXPECT_EQ(testing::TransientFor(display(), XId(*help)), XId(app->settings()));
        EXPECT_TRUE(Settles([&] { return StackedAbove(*help, app->settings()); }));
        ASSERT_TRUE(desktop().Xdotool({"key", "Escape"}));
        EXPECT_TRUE(Settles([&] { return help.isNull(); }));
    }
};

TEST_P(SettingsInFront, TheSettingsWindowStaysInFrontOfTheMainWindowAfter) {
    OpenSettings();
    EXPECT_EQ(testing::TransientFor(display(), XId(app->settings())), XId(app->piano()));
    GetParam().run(*this);

    EXPECT_TRUE(app->settings().isVisible());
    EXPECT_TRUE(Settles([this] { return StackedAbove(app->settings(), app->piano()); }));
    // The user goes back to the main window, on its left border: the settings window stays in
    // sight.
    ASSERT_TRUE(ClickAt(app->piano(), QPoint(5, app->piano().height() / 4)));
    ASSERT_TRUE(Settles([this] { return Active(app->piano()); }));
    EXPECT_TRUE(Settles([this] { return StackedAbove(app->settings(), app->piano()); }));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SettingsInFront,
    ::testing::Values(
        SettingsStep{
            "TestRangeAnsweredWithEnter",
            [](ChildWindows& t) { static_cast<SettingsInFront&>(t).TestRangeAnsweredWithEnter(); }},
        SettingsStep{"KeyMapEditorLeft",
                     [](ChildWindows& t) { static_cast<SettingsInFront&>(t).KeyMapEditorLeft(); }},
        SettingsStep{
            "NoVolumeControlToldInABox",
            [](ChildWindows& t) { static_cast<SettingsInFront&>(t).NoVolumeControlToldInABox(); }},
        SettingsStep{"SongKeyCancelled",
                     [](ChildWindows& t) { static_cast<SettingsInFront&>(t).SongKeyCancelled(); }},
        SettingsStep{
            "HelpReadAndLeftWithEscape",
            [](ChildWindows& t) { static_cast<SettingsInFront&>(t).HelpReadAndLeftWithEscape(); }}),
    [](const auto& info) { return std::string(info.param.name); });

struct InfoCase {
    const char* item;     // in the settings window's Help menu
    const char* caption;  // of the window it opens

    friend void PrintTo(const InfoCase& c, std::ostream* out) { *out << c.item; }
};

class InformationWindow : public ChildWindows, public ::testing::WithParamInterface<InfoCase> {};

TEST_P(InformationWindow, ShowsItsFrameAndCloseBoxOnTheScreenAndClosesWithIt) {
    OpenSettings();
    ChooseFromMenu("Help", GetParam().item);
    QPointer<QWidget> window;
    ASSERT_TRUE(
        Settles([&] { return (window = ShownWindow(QString::fromLatin1(GetParam().caption))); }));
    ASSERT_TRUE(Settles([&] { return Active(*window); }));
    EXPECT_EQ(testing::TransientFor(display(), XId(*window)), XId(app->settings()));

    // Framed, with a title bar, the frame inside the part of the screen windows may fill.
    const XRect area = testing::WorkArea(display());
    EXPECT_TRUE(Settles([&] {
        const XRect frame = testing::FrameRect(display(), XId(*window));
        return frame.height > window->height() && area.Contains(frame);
    }));
    const XRect frame = testing::FrameRect(display(), XId(*window));
    EXPECT_TRUE(area.Contains(frame))
        << frame.x << "," << frame.y << " " << frame.width << "x" << frame.height;

    ASSERT_TRUE(ClickCloseBox(*window));
    EXPECT_TRUE(Settles([&] { return window.isNull(); }));
    EXPECT_TRUE(app->settings().isVisible());
}

INSTANTIATE_TEST_SUITE_P(
    Pages, InformationWindow,
    ::testing::Values(InfoCase{"Program", "ROLLAVOX HELP"}, InfoCase{"Sound", "Form1"},
                      InfoCase{"More Songs", "GET MORE SONGS FOR YOUR ROLLAVOX"},
                      InfoCase{"Contact Info", "                                   ORDER FORM"}),
    [](const auto& info) {
        std::string name = info.param.item;
        std::erase(name, ' ');
        return name;
    });

// On the way out, the order form opened from the exit offer stops the count; its close box
// closes it and leaves the offer, whose Exit label or close box then ends the program.
TEST_F(ChildWindows, TheOrderFormFromTheExitOfferClosesWithItsCloseBoxAndTheOfferLeadsOn) {
    ASSERT_TRUE(Click(testing::FindLabel(app->piano(), "EXIT")));
    AdWindow& offer = app->exitOffer();
    ASSERT_TRUE(Settles([&] { return Active(offer); }));
    ASSERT_TRUE(Click(testing::FindLabel(offer, "Order Form")));
    QPointer<QWidget> order;
    ASSERT_TRUE(Settles([&] {
        return (order =
                    ShownWindow(QStringLiteral("                                   ORDER FORM")));
    }));
    ASSERT_TRUE(Settles([&] { return Active(*order); }));
    EXPECT_EQ(testing::TransientFor(display(), XId(*order)), XId(offer));
    EXPECT_TRUE(Settles([&] { return StackedAbove(*order, offer); }));

    ASSERT_TRUE(ClickCloseBox(*order));
    EXPECT_TRUE(Settles([&] { return order.isNull(); }));
    EXPECT_TRUE(offer.isVisible());
    EXPECT_TRUE(testing::FindLabel(offer, "Exit").isVisible());
    EXPECT_FALSE(app->ended());

    ASSERT_TRUE(ClickCloseBox(offer));
    EXPECT_TRUE(Settles([this] { return app->ended(); }));
}

}  // namespace
}  // namespace rollavox
