/*
 * Tests the countdown and its stopping rules without a window: a recording view keeps what the
 * offer asks to have shown, and a fake clock and timer stand in for time. The fixture starts the
 * offer before each test, so the count is already running when the body begins. RunFor brings the
 * ticks, the offer's click and close methods stop the count or end the program, and the tests read
 * the view's records and ends.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "support/FakeTime.h"
#include "windows/ExitOffer.h"

namespace rollavox {
namespace {

using testing::AdvanceTo;
using testing::FakeClock;
using testing::FakeTimer;
using testing::milliseconds;

// Captions and pointers are kept in order, so tests can check the sequence and that nothing came
// after a stop. Forms are only counted, which shows whether a second click asks again.
class RecordingOfferView final : public ExitOfferView {
  public:
    void ShowCaption(const std::string& caption) override { captions.push_back(caption); }
    void ShowPointer(PointerShape pointer) override { pointers.push_back(pointer); }
    void ShowCloser() override { closerShown = true; }
    void ShowOrderForm() override { ++orderForms; }
    void ShowMoreSongs() override { ++moreSongs; }

    std::vector<std::string> captions;
    std::vector<PointerShape> pointers;
    bool closerShown = false;
    int orderForms = 0;
    int moreSongs = 0;
};

// The offer is declared last because it is built from the view, clock, timer and the callback that
// raises ends; it is destroyed before them.
class ExitOfferTest : public ::testing::Test {
  protected:
    void SetUp() override { offer.Start(); }
    void RunFor(milliseconds span) { AdvanceTo(clock, {&timer}, clock.Now() + span); }

    FakeClock clock;
    FakeTimer timer;
    RecordingOfferView view;
    int ends = 0;
    ExitOffer offer{ExitOfferParts{view, clock, timer, [this] { ++ends; }}};
};

TEST_F(ExitOfferTest, CountsTenDownToOneOnceASecondAndEndsOnTheTenthTick) {
    // One millisecond short of the tenth tick: nine captions, from 10 down to 2, and no end yet.
    // The single millisecond that follows brings both the last caption and the end.
    RunFor(milliseconds(9999));
    ASSERT_EQ(view.captions.size(), 9u);
    EXPECT_EQ(view.captions.front(), "Exiting: Please Stand By...10");
    EXPECT_EQ(view.captions.back(), "Exiting: Please Stand By...2");
    EXPECT_EQ(ends, 0);

    RunFor(milliseconds(1));
    ASSERT_EQ(view.captions.size(), 10u);
    EXPECT_EQ(view.captions.back(), "Exiting: Please Stand By...1");
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(offer.counting());

    RunFor(milliseconds(60'000));
    EXPECT_EQ(view.captions.size(), 10u);
    EXPECT_EQ(ends, 1);
}

TEST_F(ExitOfferTest, EveryCaptionNamesTheSecondsLeft) {
    RunFor(milliseconds(10'000));
    std::vector<std::string> expected;
    for (int left = 10; left >= 1; --left) {
        expected.push_back("Exiting: Please Stand By..." + std::to_string(left));
    }
    EXPECT_EQ(view.captions, expected);
}

// The list is compared whole, so it also shows that each tick sets the pointer once and that
// starting the count sets none.
TEST_F(ExitOfferTest, ThePointerTakesTurnsFromTheArrowWithHourglass) {
    RunFor(milliseconds(4000));
    const std::vector<PointerShape> expected = {
        PointerShape::ArrowWithHourglass, PointerShape::Hourglass, PointerShape::ArrowWithHourglass,
        PointerShape::Hourglass};
    EXPECT_EQ(view.pointers, expected);
}

TEST_F(ExitOfferTest, AFirstCloseStopsTheCountShowsExitAndOpensTheOrderForm) {
    RunFor(milliseconds(3000));
    offer.CloseRequested();
    EXPECT_FALSE(offer.counting());
    EXPECT_TRUE(view.closerShown);
    EXPECT_EQ(view.orderForms, 1);
    EXPECT_EQ(ends, 0);
    // The pointer is left as the last tick made it.
    EXPECT_EQ(view.pointers.back(), PointerShape::ArrowWithHourglass);

    RunFor(milliseconds(60'000));
    EXPECT_EQ(view.captions.size(), 3u);
    EXPECT_EQ(ends, 0);
}

TEST_F(ExitOfferTest, TheSecondCloseEndsTheProgram) {
    offer.CloseRequested();
    ASSERT_EQ(ends, 0);
    // With the count already stopped, a close request ends the program and does not ask for the
    // order form again.
    offer.CloseRequested();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(view.orderForms, 1);
}

TEST_F(ExitOfferTest, ExitEndsTheProgram) {
    // The order click stops the count first, the state in which the closer is on show.
    offer.OrderClicked();
    offer.CloserClicked();
    EXPECT_EQ(ends, 1);
}

// The two numbers are the requests one click makes for each form; the test doubles them for the
// second click.
struct StopCase {
    const char* name;
    std::function<void(ExitOffer&)> click;
    int orderForms;
    int moreSongs;
};

class ExitOfferStopTest : public ExitOfferTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(ExitOfferStopTest, StopsTheCountForGoodAndShowsItsWindowEachTime) {
    const StopCase& c = GetParam();
    // Halfway between the fourth and fifth ticks. The fourth left the hourglass, so the default
    // pointer below can only come from the click.
    RunFor(milliseconds(4500));
    c.click(offer);
    EXPECT_FALSE(offer.counting());
    EXPECT_TRUE(view.closerShown);
    EXPECT_EQ(view.pointers.back(), PointerShape::Default);
    EXPECT_EQ(view.orderForms, c.orderForms);
    EXPECT_EQ(view.moreSongs, c.moreSongs);

    c.click(offer);  // again, in the stopped state
    EXPECT_EQ(view.orderForms, 2 * c.orderForms);
    EXPECT_EQ(view.moreSongs, 2 * c.moreSongs);
    RunFor(milliseconds(60'000));
    // Still the four captions from before the first click: neither the second click nor the minute
    // after it starts the count again.
    EXPECT_EQ(view.captions.size(), 4u);
    EXPECT_EQ(ends, 0);
    EXPECT_FALSE(offer.counting());
}

INSTANTIATE_TEST_SUITE_P(
    Labels, ExitOfferStopTest,
    ::testing::Values(StopCase{"OrderForm", [](ExitOffer& o) { o.OrderClicked(); }, 1, 0},
                      StopCase{"MoreSongs", [](ExitOffer& o) { o.SongsClicked(); }, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rollavox
