#include <gtest/gtest.h>

#include <QApplication>
#include <memory>

#include "app/DesktopFixture.h"

namespace rollavox::testing {
namespace {

std::unique_ptr<XDesktop> desktop;
std::string failure;

// The display and the application object of the whole run, made when the tests run rather
// than when CTest lists them. Without a display the windows are made offscreen and every
// desktop test is skipped.
class DesktopEnvironment final : public ::testing::Environment {
  public:
    DesktopEnvironment(int& argc, char** argv) : argc_(argc), argv_(argv) {}

    void SetUp() override {
        auto started = std::make_unique<XDesktop>();
        failure = started->Start();
        if (failure.empty()) {
            desktop = std::move(started);
            qputenv("DISPLAY", QByteArray::fromStdString(desktop->display()));
            qputenv("QT_QPA_PLATFORM", "xcb");
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        app_ = std::make_unique<QApplication>(argc_, argv_);
        app_->setQuitOnLastWindowClosed(false);
    }
    void TearDown() override {
        app_.reset();
        desktop.reset();
    }

  private:
    int& argc_;
    char** argv_;
    std::unique_ptr<QApplication> app_;
};

}  // namespace

XDesktop* RunDesktop() {
    return desktop.get();
}

const std::string& DesktopFailure() {
    return failure;
}

}  // namespace rollavox::testing

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new rollavox::testing::DesktopEnvironment(argc, argv));
    return RUN_ALL_TESTS();
}
