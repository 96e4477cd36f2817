// Computer keys held on a real X server whose keyboard auto-repeats, while the machine is busy:
// no release reaches the program until the key is let go, and each chord sounds once and ends
// once, with or without a window manager.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "app/DesktopFixture.h"
#include "support/LabelClicks.h"

namespace rollavox {
namespace {

using testing::DesktopTest;

// Long enough for the server to repeat the key dozens of times.
constexpr int kHoldMs = 2500;

constexpr const char* kKeyMap =
    "[7]\r\n1=48\r\n2=60\r\n3=64\r\n4=67\r\n"
    "[W]\r\n1=62\r\n"
    "[Q]\r\n1=60\r\n2=64\r\n"
    "[E]\r\n1=64\r\n"
    "[Space]\r\n1=36\r\n2=48\r\n3=55\r\n";

// Every core kept busy, as by a build running beside the program: the program then often
// reads a repeat's release before the press that the server sent with it.
class BusyMachine {
  public:
    BusyMachine() {
        const unsigned threads = 2 * std::max(1u, std::thread::hardware_concurrency());
        for (unsigned i = 0; i < threads; ++i) {
            spinners_.emplace_back([this] {
                while (!stop_.load(std::memory_order_relaxed)) {
                }
            });
        }
    }
    ~BusyMachine() {
        stop_ = true;
        for (std::thread& spinner : spinners_) {
            spinner.join();
        }
    }
    BusyMachine(const BusyMachine&) = delete;
    BusyMachine& operator=(const BusyMachine&) = delete;

  private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> spinners_;
};

// Counts the key releases that reach the window's widgets.
class ReleaseCounter final : public QObject {
  public:
    explicit ReleaseCounter(const QWidget& window) : window_(window) {
        QCoreApplication::instance()->installEventFilter(this);
    }
    int count() const { return count_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto* widget = qobject_cast<const QWidget*>(watched);
        if (event->type() == QEvent::KeyRelease && widget != nullptr &&
            widget->window() == &window_) {
            ++count_;
        }
        return false;
    }

  private:
    const QWidget& window_;
    int count_ = 0;
};

struct HeldKeyCase {
    const char* name;
    const char* key;  // as xdotool names it
    std::vector<int> notes;
    bool windowManager;

    friend void PrintTo(const HeldKeyCase& c, std::ostream* out) { *out << c.name; }
};

class HeldKey : public DesktopTest, public ::testing::WithParamInterface<HeldKeyCase> {
  protected:
    std::vector<std::string> Messages(const char* status) const {
        std::vector<std::string> found;
        for (const std::string& hex : backend.MessageHex()) {
            if (hex.starts_with(status)) {
                found.push_back(hex);
            }
        }
        return found;
    }
};

std::string Hex(int value) {
    constexpr const char* kDigits = "0123456789ABCDEF";
    return {kDigits[value / 16], kDigits[value % 16]};
}

TEST_P(HeldKey, SoundsItsChordOnceAndEndsItOnce) {
    const HeldKeyCase& c = GetParam();
    if (c.windowManager) {
        const std::string failure = desktop().StartWindowManager();
        ASSERT_TRUE(failure.empty()) << failure;
    }
    folder.Write("KeyMap.ini", kKeyMap);
    Application app(Services());
    ASSERT_TRUE(app.Start());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&app.opening()));
    ASSERT_TRUE(Click(testing::FindLabel(app.opening(), "START")));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&app.piano()));
    backend.ClearEvents();

    {
        const BusyMachine busy;
        const ReleaseCounter releases(app.piano());
        ASSERT_TRUE(desktop().Xdotool({"keydown", c.key}));
        QTest::qWait(kHoldMs);
        EXPECT_EQ(releases.count(), 0);
        ASSERT_TRUE(desktop().Xdotool({"keyup", c.key}));
        EXPECT_TRUE(Settles([&] { return Messages("80").size() >= c.notes.size(); }));
    }
    QTest::qWait(200);  // anything further would come now

    std::vector<std::string> on;
    std::vector<std::string> off;
    for (const int note : c.notes) {
        on.push_back("90 " + Hex(note) + " 78");
        off.push_back("80 " + Hex(note) + " 00");
    }
    EXPECT_EQ(Messages("90"), on);
    EXPECT_EQ(Messages("80"), off);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, HeldKey,
    ::testing::Values(HeldKeyCase{"Keypad7", "KP_7", {48, 60, 64, 67}, false},
                      HeldKeyCase{"W", "w", {62}, false},
                      HeldKeyCase{"Space", "space", {36, 48, 55}, false},
                      HeldKeyCase{"Keypad7UnderOpenbox", "KP_7", {48, 60, 64, 67}, true},
                      HeldKeyCase{"QUnderOpenbox", "q", {60, 64}, true},
                      HeldKeyCase{"EUnderOpenbox", "e", {64}, true},
                      HeldKeyCase{"SpaceUnderOpenbox", "space", {36, 48, 55}, true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rollavox
