/*
 * Checks the key map editor's layout against places worked out by hand. One layout call turns a
 * screen size into a factor and the places of the key buttons, commands, selection label, tone
 * list, notice and piano. The tables hold the controls' design places in twips; the parameterised
 * tests multiply them by each screen's factor, shift them by the left margin and compare. The
 * piano is checked in pixels, as fractions of the content area. The plain tests use a single
 * screen each to check the set of buttons, their rows and that no controls overlap.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "keymap/KeyCodes.h"
#include "keymap/KeyMapLayout.h"
#include "support/RectExpectations.h"

namespace rollavox {
namespace {

using testing::ExpectRectNear;

constexpr double kTolerance = 1e-9;
constexpr int kSpace = 32;
constexpr int kKeypadPoint = 110;

// Each screen with its factor and the 4:3 area the editor fills, worked out by hand: the whole
// screen up to 4:3, the full height centred on a wider one.
struct ScreenCase {
    const char* name;
    int width;
    int height;
    // The smaller of width / 640 and height / 480. Sxga is narrower than 4:3, so its width
    // decides: 1280 / 640 = 2, not 1024 / 480.
    double factor;
    // Pixels from the screen's left edge to the content area, half of what the width leaves over:
    // on FullHd the area is 1080 * 4 / 3 = 1440 wide and starts at (1920 - 1440) / 2 = 240.
    double contentLeft;
    double contentWidth;
};

const ScreenCase kScreens[] = {
    {"Vga", 640, 480, 1, 0, 640},
    {"Svga", 800, 600, 1.25, 0, 800},
    {"Xga", 1024, 768, 1.6, 0, 1024},
    {"Sxga", 1280, 1024, 2, 0, 1280},
    {"Width1152", 1152, 864, 1.8, 0, 1152},
    {"Laptop1366", 1366, 768, 1.6, 171, 1024},
    {"FullHd", 1920, 1080, 2.25, 240, 1440},
    {"Qhd2560", 2560, 1440, 3, 320, 1920},
    {"Qhd2560AtTwiceTheScale", 1280, 720, 1.5, 160, 960},
};

// Design places in twips, by hand from the picture of the keyboard.
struct ButtonCase {
    int code;
    const char* caption;
    Rect twips;
    double points;
    CaptionFace face;
};

constexpr CaptionFace kSerif = CaptionFace::Serif;
constexpr CaptionFace kSans = CaptionFace::Sans;

const ButtonCase kButtons[] = {
    {27, "Esc", {480, 120, 495, 495}, 12, kSerif},
    {112, "F1", {975, 120, 495, 495}, 12, kSerif},
    {123, "F12", {6420, 120, 495, 495}, 12, kSerif},
    {145, "Scroll Lock", {8370, 120, 495, 495}, 8.25, kSerif},
    {19, "Pause ", {8865, 120, 495, 495}, 8.25, kSerif},
    {192, "~", {-15, 615, 495, 495}, 12, kSerif},
    {48, "0", {4935, 615, 495, 495}, 12, kSerif},
    {187, "=", {5925, 615, 495, 495}, 12, kSerif},
    {8, "Back", {6420, 615, 990, 495}, 12, kSerif},
    {45, "Ins", {7875, 615, 495, 495}, 8.25, kSerif},
    {36, "Home", {8370, 615, 495, 495}, 6.75, kSerif},
    {33, "Page Up", {8865, 615, 495, 495}, 8.25, kSerif},
    {81, "Q", {975, 1110, 495, 495}, 12, kSerif},
    {220, "\\", {6915, 1110, 495, 495}, 12, kSerif},
    {46, "Del", {7875, 1110, 495, 495}, 8.25, kSerif},
    {35, "End", {8370, 1110, 495, 495}, 8.25, kSerif},
    {34, "Page Down", {8865, 1110, 495, 495}, 6.75, kSerif},
    {20, "Caps", {0, 1605, 975, 495}, 12, kSans},
    {65, "A", {975, 1605, 495, 495}, 12, kSerif},
    {186, ";", {5430, 1605, 495, 495}, 12, kSerif},
    {222, "\"", {5925, 1605, 495, 495}, 12, kSerif},
    {90, "Z", {1470, 2100, 495, 495}, 12, kSerif},
    {191, "?", {5925, 2100, 495, 495}, 12, kSerif},
    {16, "Shift", {6420, 2100, 975, 495}, 12, kSans},
    {111, "/", {7875, 2595, 495, 495}, 12, kSerif},
    {109, "-", {8865, 2595, 495, 495}, 12, kSerif},
    {103, "7", {7380, 3090, 495, 495}, 12, kSerif},
    {107, "+", {8865, 3090, 495, 990}, 12, kSerif},
    {102, "6", {8370, 3585, 495, 495}, 12, kSerif},
    {97, "1", {7380, 4080, 495, 495}, 12, kSerif},
    {96, "0", {7380, 4575, 990, 495}, 12, kSerif},
    {110, ".", {8370, 4575, 495, 495}, 12, kSerif},
};

struct CommandCase {
    EditorCommand command;
    const char* caption;
    Rect twips;
};

const CommandCase kCommands[] = {
    {EditorCommand::ExitKeyMap, "Exit Key Map", {240, 3945, 765, 555}},
    {EditorCommand::RestoreDefault, "Restore Default", {1170, 3945, 750, 555}},
    {EditorCommand::Help, "Help", {2100, 3945, 720, 555}},
    {EditorCommand::ClearAllKeys, "Clear All Keys", {2985, 3945, 735, 570}},
    {EditorCommand::ClearAllThisKey, "Clear All This Key", {3870, 3945, 765, 570}},
    {EditorCommand::ClearEntry, "Clear Entry", {4785, 3945, 780, 570}},
};

constexpr Rect kSelectionTwips = {2280, 3075, 2460, 360};
constexpr Rect kToneListTwips = {5895, 3360, 900, 1620};
constexpr Rect kNoticeTwips = {240, 3510, 5325, 360};

Rect Times(const Rect& r, double s) {
    return {r.left * s, r.top * s, r.width * s, r.height * s};
}

// A design place times the factor, moved into the content area that starts `left` pixels in.
Rect Placed(const Rect& r, double s, double left) {
    Rect place = Times(r, s);
    // Only the left edge shifts, since the area starts at the top of the screen. The margin is in
    // pixels and the place in twips: Esc on FullHd is at 480 * 2.25 + 240 * 15 = 4680.
    place.left += left * kTwipsPerPixel;
    return place;
}

// Gives the first button with this code, or null if there is none. The result points into `g`, so
// it is good only while that geometry lives; passing a temporary would leave it dangling.
const KeyButtonPlace* FindButton(const KeyMapGeometry& g, int code) {
    for (const KeyButtonPlace& button : g.keyButtons) {
        if (button.code == code) {
            return &button;
        }
    }
    return nullptr;
}

class KeyMapLayoutTest : public ::testing::TestWithParam<ScreenCase> {
  protected:
    const ScreenCase& screen = GetParam();
    // Built from `screen`, so it must stay declared after it. Each test gets a layout of its own.
    const KeyMapGeometry g = LayOutKeyMapEditor(screen.width, screen.height);
};

TEST_P(KeyMapLayoutTest, TheFactorFollowsTheScreenSize) {
    EXPECT_EQ(g.factor, screen.factor);
}

TEST_P(KeyMapLayoutTest, KeyButtonsKeepTheirDesignPlacesTimesTheFactor) {
    for (const ButtonCase& c : kButtons) {
        SCOPED_TRACE(c.caption);
        const KeyButtonPlace* button = FindButton(g, c.code);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->control.caption, c.caption);
        ExpectRectNear(button->control.twips, Placed(c.twips, screen.factor, screen.contentLeft));
        EXPECT_NEAR(button->control.fontPixels, c.points * 96 / 72 * screen.factor, kTolerance);
        EXPECT_EQ(button->control.face, c.face);
    }
}

TEST_P(KeyMapLayoutTest, CommandsLabelAndListKeepTheirDesignPlacesTimesTheFactor) {
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.caption);
        // The enum's value is the index into the array, so the two must keep the same order.
        const EditorControlPlace& place = g.commands[static_cast<int>(c.command)];
        EXPECT_EQ(place.caption, c.caption);
        ExpectRectNear(place.twips, Placed(c.twips, screen.factor, screen.contentLeft));
    }
    ExpectRectNear(g.selection.twips, Placed(kSelectionTwips, screen.factor, screen.contentLeft));
    ExpectRectNear(g.toneList.twips, Placed(kToneListTwips, screen.factor, screen.contentLeft));
    ExpectRectNear(g.notice.twips, Placed(kNoticeTwips, screen.factor, screen.contentLeft));
}

TEST_P(KeyMapLayoutTest, TheDialogControlsShareOneScaledFont) {
    std::vector<EditorControlPlace> controls(g.commands.begin(), g.commands.end());
    controls.push_back(g.selection);
    controls.push_back(g.toneList);
    controls.push_back(g.notice);
    for (const EditorControlPlace& control : controls) {
        // Eleven pixels are 8.25 points at 96 pixels to the inch; on FullHd the font grows to 11 *
        // 2.25 = 24.75.
        EXPECT_NEAR(control.fontPixels, 11 * screen.factor, kTolerance);
        EXPECT_EQ(control.face, CaptionFace::Sans);
    }
}

// The piano follows the content area, whatever the factor.
TEST_P(KeyMapLayoutTest, ThePianoFillsTheContentAreaBelowTheButtons) {
    const double x = screen.contentLeft;
    const double w = screen.contentWidth;
    // The piano takes the screen's full height, not 480 times the factor: on Sxga that is 1024,
    // while the controls are scaled for 960.
    const double h = screen.height;
    const KeyboardGeometry& keys = g.keyboard;
    for (int i = 0; i < kWhiteKeyCount; ++i) {
        SCOPED_TRACE(i);
        // Keys step by 0.028 of the width and are 0.025 wide, which leaves a gap of 0.003. On
        // FullHd key 0 starts at 240 + 0.014 * 1440 = 260.16 and is 36 pixels wide.
        ExpectRectNear(keys.whiteKeys[i],
                       {x + 0.014 * w + i * 0.028 * w, 0.73 * h, 0.025 * w, 0.2 * h});
    }
    EXPECT_NEAR(keys.whiteKeys.front().left, x + 0.014 * w, kTolerance);
    // The last of the 35 keys, so 0.014 + 34 * 0.028 = 0.966.
    EXPECT_NEAR(keys.whiteKeys.back().left, x + 0.966 * w, kTolerance);
    EXPECT_NEAR(keys.whiteKeys.back().left + keys.whiteKeys.back().width, x + 0.991 * w,
                kTolerance);
    ExpectRectNear(keys.blackKeys.front(), {x + 0.0314 * w, 0.73 * h, 0.017 * w, 0.1 * h});
    // 33 counts steps of white keys, not black ones: the last black key lies over the gap between
    // white keys 33 and 34, counted from 0.
    ExpectRectNear(keys.blackKeys.back(),
                   {x + 0.0314 * w + 33 * 0.028 * w, 0.73 * h, 0.017 * w, 0.1 * h});
    EXPECT_NEAR(keys.keySizeUnit, 0.1 * h, kTolerance);
    EXPECT_NEAR(keys.litBlackKeyShortening, 0.005 * h, kTolerance);
}

// The controls are drawn for 9525 x 6750 twips, a little less than 640 x 480 pixels: times the
// factor they fit the content area, which lies on the screen with equal margins both sides.
TEST_P(KeyMapLayoutTest, EverythingLiesInTheContentAreaOnScreen) {
    const double right = screen.contentLeft + screen.contentWidth;
    EXPECT_NEAR(screen.width - right, screen.contentLeft, kTolerance);
    std::vector<Rect> pixels;
    for (const KeyButtonPlace& button : g.keyButtons) {
        pixels.push_back(TwipsToPixels(button.control.twips));
    }
    for (const EditorControlPlace& command : g.commands) {
        pixels.push_back(TwipsToPixels(command.twips));
    }
    pixels.push_back(TwipsToPixels(g.selection.twips));
    pixels.push_back(TwipsToPixels(g.toneList.twips));
    pixels.push_back(TwipsToPixels(g.notice.twips));
    pixels.insert(pixels.end(), g.keyboard.whiteKeys.begin(), g.keyboard.whiteKeys.end());
    pixels.insert(pixels.end(), g.keyboard.blackKeys.begin(), g.keyboard.blackKeys.end());
    for (const Rect& p : pixels) {
        // The design's "~" key starts one design pixel left of the window's edge.
        EXPECT_GE(p.left, screen.contentLeft - screen.factor - kTolerance);
        EXPECT_LE(p.left + p.width, right + kTolerance);
        EXPECT_GE(p.top, 0);
        EXPECT_LE(p.top + p.height, screen.height + kTolerance);
    }
}

TEST_P(KeyMapLayoutTest, TwipsBecomePixelsAtFifteenToAPixel) {
    const Rect pixels = TwipsToPixels(FindButton(g, 27)->control.twips);
    Rect expected = Times({32, 8, 33, 33}, screen.factor);
    expected.left += screen.contentLeft;
    ExpectRectNear(pixels, expected);
}

INSTANTIATE_TEST_SUITE_P(Screens, KeyMapLayoutTest, ::testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeyMapLayout, OnSvgaEscAndExitKeyMapMoveOutByAQuarter) {
    // 800 / 640 gives 1.25 and the screen is 4:3, so there is no margin to add: 480 becomes 600,
    // and 3945 becomes 4931.25, which is not rounded.
    const KeyMapGeometry g = LayOutKeyMapEditor(800, 600);
    const Rect& esc = FindButton(g, 27)->control.twips;
    EXPECT_DOUBLE_EQ(esc.left, 600);
    EXPECT_DOUBLE_EQ(esc.top, 150);
    const Rect& exit = g.commands[static_cast<int>(EditorCommand::ExitKeyMap)].twips;
    EXPECT_DOUBLE_EQ(exit.left, 300);
    EXPECT_DOUBLE_EQ(exit.top, 4931.25);
}

// Every key of the picture has one button: all the named keys but the space bar, and the
// keypad's unnamed decimal point.
TEST(KeyMapLayout, EightySixButtonsOneForEachKeyOfThePicture) {
    const KeyMapGeometry g = LayOutKeyMapEditor(640, 480);
    // A multiset, so that two buttons for one key make the comparison fail instead of merging.
    std::multiset<int> codes;
    for (const KeyButtonPlace& button : g.keyButtons) {
        codes.insert(button.code);
        EXPECT_FALSE(button.control.caption.empty()) << button.code;
    }
    std::multiset<int> expected;
    for (int code = 0; code <= kHighestKeyCode; ++code) {
        // Codes without a name are skipped, the keypad's point among them, so it is added after
        // the loop: 85 named keys and that one make 86.
        if (!KeyCodeName(code).empty() && code != kSpace) {
            expected.insert(code);
        }
    }
    expected.insert(kKeypadPoint);
    EXPECT_EQ(codes.size(), 86u);
    EXPECT_EQ(codes, expected);
}

// Strict comparisons let edges touch: Esc ends at 480 + 495 = 975, just where F1 begins, and that
// is no overlap.
bool Overlap(const Rect& a, const Rect& b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
           b.top < a.top + a.height;
}

TEST(KeyMapLayout, NoTwoControlsOverlap) {
    const KeyMapGeometry g = LayOutKeyMapEditor(640, 480);
    std::vector<Rect> places;
    for (const KeyButtonPlace& button : g.keyButtons) {
        places.push_back(button.control.twips);
    }
    for (const EditorControlPlace& command : g.commands) {
        places.push_back(command.twips);
    }
    places.push_back(g.selection.twips);
    places.push_back(g.toneList.twips);
    places.push_back(g.notice.twips);
    for (std::size_t i = 0; i < places.size(); ++i) {
        for (std::size_t j = i + 1; j < places.size(); ++j) {
            // The numbers follow the order of filling: the buttons come first, then the commands,
            // the selection, the tone list and the notice.
            EXPECT_FALSE(Overlap(places[i], places[j])) << i << " and " << j;
        }
    }
}

// Buttons of one row touch: 495 apart, or further after a wide one. Three rows share their top
// with a row further right.
TEST(KeyMapLayout, ButtonsOfARowStandSideBySide) {
    // At factor 1 with no margin the places are the design's own whole twips, so edges can be
    // compared with ==. The check looks at neighbours in the array and so relies on the buttons
    // being stored row by row, left to right.
    const KeyMapGeometry g = LayOutKeyMapEditor(640, 480);
    int touching = 0;
    std::vector<std::pair<int, int>> gapsInALine;
    for (std::size_t i = 0; i + 1 < g.keyButtons.size(); ++i) {
        const Rect& a = g.keyButtons[i].control.twips;
        const Rect& b = g.keyButtons[i + 1].control.twips;
        if (b.left == a.left + a.width && b.top == a.top) {
            ++touching;
        } else if (b.top == a.top) {
            // Same top but not touching: a jump to the row further right, as from F12, which ends
            // at 6915, to Scroll Lock at 8370.
            gapsInALine.emplace_back(g.keyButtons[i].code, g.keyButtons[i + 1].code);
        }
    }
    // Of the 85 neighbouring pairs 73 touch; the other 12 are the 3 jumps listed below and 9 moves
    // to a row with another top.
    EXPECT_EQ(touching, 86 - 13);  // every button but the first of each of the 13 rows
    EXPECT_THAT(gapsInALine,
                ::testing::ElementsAre(std::pair(123, 145), std::pair(8, 45), std::pair(220, 46)));
}

}  // namespace
}  // namespace rollavox
