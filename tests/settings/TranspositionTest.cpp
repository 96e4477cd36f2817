/*
 * Checks the transposition window's logic: showing it reads the open roll's key and the current
 * shift into the view, moving the bar only prepares a value, and a button writes the shift to the
 * playback state. The tests drive it through a fake view that keeps the last caption and bar
 * position.
 */
#include <gtest/gtest.h>

#include "settings/Transposition.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

class FakeTranspositionView final : public TranspositionView {
  public:
    void ShowOriginalKey(const std::string& text) override { caption = text; }
    void ShowBar(int value) override { bar = value; }

    std::string caption;
    int bar = 0;
};

class TranspositionTest : public ::testing::Test {
  protected:
    // Writes a small roll file named after its key and makes it the open song; the caption follows
    // only at the next Shown().
    void Open(const std::string& key) {
        roll.SetSongPath(folder.Write(key + ".rvx", "[0]\nTempo=100\nKey=" + key + "\n"));
    }
    void UserMovesBarAndClicks(int value, void (Transposition::*button)()) {
        transposition.MoveBar(value);
        (transposition.*button)();
    }

    // Members are built in this order and destroyed in reverse, so the store, state and view
    // outlive the objects that use them.
    testing::TempFolder folder;
    ProfileStore store;
    SongRoll roll{store};
    PlaybackState state;
    FakeTranspositionView view;
    Transposition transposition{state, roll, view};
};

TEST_F(TranspositionTest, EachShowingNamesTheKeyOfTheRollOpenThen) {
    transposition.Shown();
    EXPECT_EQ(view.caption, "Original Key is C");
    Open("Bb");
    transposition.Shown();
    EXPECT_EQ(view.caption, "Original Key is Bb");
    Open("G");
    transposition.Shown();
    EXPECT_EQ(view.caption, "Original Key is G");
}

TEST_F(TranspositionTest, OkTakesTheBarAndCancelClearsEveryShift) {
    struct Case {
        const char* what;
        int earlier;
        int moved;
        void (Transposition::*button)();
        int transpose;
    };
    // Ok replaces the earlier shift and does not add to it: 3 then -2 gives -2. Cancel does not go
    // back to the earlier value but sets 0.
    const Case cases[] = {
        {"ok down", 0, -6, &Transposition::Ok, -6},
        {"ok up", 0, 6, &Transposition::Ok, 6},
        {"ok replaces", 3, -2, &Transposition::Ok, -2},
        {"cancel keeps nothing", 0, 4, &Transposition::Cancel, 0},
        {"cancel clears an earlier ok", 3, 3, &Transposition::Cancel, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.transpose = c.earlier;
        transposition.Shown();
        EXPECT_EQ(view.bar, c.earlier);
        UserMovesBarAndClicks(c.moved, c.button);
        EXPECT_EQ(state.transpose, c.transpose);
        // Showing again proves that the bar is set from the stored shift.
        transposition.Shown();
        EXPECT_EQ(view.bar, c.transpose);
    }
}

TEST_F(TranspositionTest, MovingTheBarAloneChangesNothing) {
    transposition.Shown();
    transposition.MoveBar(5);
    EXPECT_EQ(state.transpose, 0);
    transposition.Shown();  // showing again after the close box
    EXPECT_EQ(view.bar, 0);
}

TEST_F(TranspositionTest, ResetWhileHiddenLeavesTheBarAtZero) {
    UserMovesBarAndClicks(3, &Transposition::Ok);
    state.transpose = 0;  // the main window's RESET
    // Zeroing the state does not move the bar, which Ok left at 3. Without this call the next Ok
    // would write that 3 back.
    transposition.ClearBar();
    EXPECT_EQ(view.bar, 0);
    EXPECT_EQ(transposition.bar(), 0);
    transposition.Ok();
    EXPECT_EQ(state.transpose, 0);
}

}  // namespace
}  // namespace rollavox
