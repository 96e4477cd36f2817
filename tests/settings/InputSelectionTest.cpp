/*
 * Drives the MIDI input menu against fake ports and a fake menu view, and checks which port is
 * open, which item is marked and where played notes arrive. The fixture counts the receivers made
 * and the closings reported, and every test builds its own selection on that state. Item 0 is
 * "None" and the ports follow in listed order, so item n stands for the name at index n - 1. List
 * must come before a port is chosen by item, because the menu starts with "None" alone.
 */
#include "settings/InputSelection.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/FakeMidiInput.h"

namespace rollavox {
namespace {

class FakeInputMenu final : public InputMenuView {
  public:
    void SetInputItems(const std::vector<std::string>& given) override { items = given; }
    void SetInputChecked(int item) override { checked = item; }

    std::vector<std::string> items;
    int checked = -1;
};

class InputSelectionTest : public ::testing::Test {
  protected:
    InputSelectionTest() { ports.names = {"Keys:out", "Pads:out"}; }

    // The callbacks capture the fixture, so the result must not outlive it. A null argument stands
    // for a system without input ports.
    InputSelection Selection(MidiInputPorts* given) {
        return InputSelection{InputSelectionParts{.ports = given,
                                                  .menu = menu,
                                                  .receiver =
                                                      [this] {
                                                          // Counted when a receiver is made, not when a note
                                                          // arrives, so the number tells how many opens asked
                                                          // for one.
                                                          ++receivers;
                                                          return [this](InputNote note) {
                                                              heard.push_back(note);
                                                          };
                                                      },
                                                  .closed = [this] { ++closes; }}};
    }

    testing::FakeMidiInputPorts ports;
    FakeInputMenu menu;
    int receivers = 0;
    int closes = 0;
    std::vector<InputNote> heard;
};

TEST_F(InputSelectionTest, NoneUntilAPortIsChosenAndEachOpenHasItsOwnReceiver) {
    InputSelection input = Selection(&ports);
    EXPECT_EQ(menu.items, (std::vector<std::string>{"None"}));  // not asked before the menu
    EXPECT_EQ(menu.checked, 0);
    EXPECT_EQ(input.selectedCaption(), "None");

    input.List();
    EXPECT_EQ(menu.items, (std::vector<std::string>{"None", "Keys:out", "Pads:out"}));
    input.Choose(2);
    EXPECT_EQ(ports.open, "Pads:out");
    EXPECT_EQ(menu.checked, 2);
    EXPECT_EQ(input.selectedCaption(), "Pads:out");
    ports.Play({.note = 60, .started = true});
    EXPECT_EQ(heard, (std::vector<InputNote>{{.note = 60, .started = true}}));

    // Another port: the first closes, what it held is let go, the new one has a new receiver.
    input.Choose(1);
    EXPECT_EQ(ports.open, "Keys:out");
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(receivers, 2);

    input.Choose(0);
    EXPECT_EQ(ports.open, "");
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(menu.checked, 0);
    input.Close();  // nothing open: nothing to let go
    EXPECT_EQ(closes, 2);
}

// A port unplugged since the menu was listed, or one that will not open, leaves "None".
TEST_F(InputSelectionTest, APortThatCannotOpenLeavesNone) {
    InputSelection input = Selection(&ports);
    input.List();
    input.Choose(1);
    ports.names = {"Pads:out"};
    ports.failing = "Pads:out";
    // The menu still shows Keys:out as item 1, but the port is gone. The one opened before is
    // closed all the same, which is the single closing counted at the end of these failures.
    input.Choose(1);
    EXPECT_EQ(ports.open, "");
    EXPECT_EQ(menu.checked, 0);
    EXPECT_EQ(input.selectedCaption(), "None");
    input.Choose(2);
    EXPECT_EQ(menu.checked, 0);
    input.Choose(7);  // no such item
    EXPECT_EQ(menu.checked, 0);
    EXPECT_EQ(closes, 1);

    // Listed again, the open port's item is checked wherever it now stands.
    ports.failing.clear();
    input.Choose(2);
    ports.names = {"Other:out", "Pads:out"};
    input.List();
    EXPECT_EQ(menu.checked, 2);
}

TEST_F(InputSelectionTest, ReopensARememberedPortOnlyWhenItIsThere) {
    InputSelection input = Selection(&ports);
    EXPECT_TRUE(input.Reopen("Pads:out"));
    EXPECT_EQ(ports.open, "Pads:out");
    // An unknown name also closes the port that was open, so a failed reopen does not leave the
    // old input running.
    EXPECT_FALSE(input.Reopen("Gone:out"));
    EXPECT_EQ(ports.open, "");
    // "None" counts as a successful reopen although no port is opened.
    EXPECT_TRUE(input.Reopen("None"));
    EXPECT_EQ(input.selectedCaption(), "None");
}

TEST_F(InputSelectionTest, WithoutInputPortsTheMenuHoldsNoneAlone) {
    InputSelection input = Selection(nullptr);
    input.List();
    EXPECT_EQ(menu.items, (std::vector<std::string>{"None"}));
    input.Choose(1);
    EXPECT_FALSE(input.Reopen("Keys:out"));
    EXPECT_EQ(menu.checked, 0);
    EXPECT_EQ(receivers, 0);
}

}  // namespace
}  // namespace rollavox
