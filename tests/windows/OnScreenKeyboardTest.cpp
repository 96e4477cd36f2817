/*
 * Tests the on-screen piano keyboard in a shown window: where its keys stand, how they look lit
 * and at rest, and which key a mouse press and release report. The fixture lays the keys out for
 * 640 x 480; tests light keys by note number but inspect them by key index, where the white keys
 * come first and the black ones follow. Looks are judged from grabbed pixels as well as from the
 * lit flag. The press tests send mouse events to the native window, so Qt itself picks the key.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "sound/KeyTables.h"
#include "windows/ClassicLook.h"
#include "windows/OnScreenKeyboard.h"
#include "windows/PianoKey.h"

namespace rollavox {
namespace {

// A 640 x 480 window: black keys 48 pixels high from 336, and 2.4 pixels shorter when lit.
class OnScreenKeyboardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        window.setGeometry(0, 0, 640, 480);
        keyboard.Place(LayOutMainWindow(640, 480, 1.0));
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }

    // A point that only this key covers: white keys are free of black ones near their bottom.
    QPoint PointOn(int keyIndex) const {
        // Key 0 covers y 336 to 431, so its point is at y 427, well below the black keys, which
        // end at 383.
        const QRect place = keyboard.key(keyIndex).geometry();
        return keyboard.key(keyIndex).isBlack() ? place.center()
                                                : QPoint(place.center().x(), place.bottom() - 4);
    }
    // RGB32 makes each pixel read back with full alpha, so it can be compared with a QRgb by
    // value.
    QImage Shot(int keyIndex) const {
        return keyboard.key(keyIndex).grab().toImage().convertToFormat(QImage::Format_RGB32);
    }
    // Whether the key's corners and middle all show `colour`.
    bool FaceIs(int keyIndex, QRgb colour) const {
        const QImage image = Shot(keyIndex);
        const int right = image.width() - 1;
        const int bottom = image.height() - 1;
        for (const QPoint p : {QPoint(0, 0), QPoint(right, 0), QPoint(0, bottom),
                               QPoint(right, bottom), QPoint(right / 2, bottom / 2)}) {
            if (image.pixel(p) != colour) {
                return false;
            }
        }
        return true;
    }
    QRgb RestFace(int keyIndex) const {
        return keyboard.key(keyIndex).isBlack() ? kBlack : kWindowWhite;
    }
    bool AllAtRest() const {
        for (int i = 0; i < kKeyCount; ++i) {
            const PianoKey& key = keyboard.key(i);
            // Three separate checks, because a key could drop its lit flag yet keep the shorter
            // height or the lit colour.
            if (key.isLit() || (key.isBlack() && key.height() != 48) || !FaceIs(i, RestFace(i))) {
                return false;
            }
        }
        return true;
    }

    // Declared before the keyboard that is built on it: members are made in this order and
    // destroyed in reverse.
    QWidget window;
    OnScreenKeyboard keyboard{window};
};

TEST_F(OnScreenKeyboardTest, KeysStandWhereTheLayoutPutsThem) {
    EXPECT_EQ(keyboard.key(0).geometry(), QRect(9, 336, 16, 96));
    EXPECT_EQ(keyboard.key(1).geometry(), QRect(27, 336, 16, 96));
    // Key 35 is black and spans x 20 to 30, so it overlaps the right end of key 0 and the left end
    // of key 1.
    EXPECT_EQ(keyboard.key(35).geometry(), QRect(20, 336, 11, 48));
    EXPECT_TRUE(keyboard.key(59).isVisible());
}

TEST_F(OnScreenKeyboardTest, BlackKeysLieAboveWhiteKeys) {
    for (int key = kWhiteKeyCount; key < kKeyCount; ++key) {
        EXPECT_EQ(window.childAt(PointOn(key)), &keyboard.key(key)) << key;
    }
}

// A lit key reads at a glance at any size: the lit colour fills its face, and a black key goes
// back to black when released.
TEST_F(OnScreenKeyboardTest, ALitKeyShowsTheLitColourOverItsWholeFace) {
    // One white key, index 0, and one black key, index 35.
    for (const int note : {29, 30}) {
        const int index = NoteToKeyIndex(note);
        SCOPED_TRACE(index);
        ASSERT_TRUE(FaceIs(index, RestFace(index)));
        keyboard.LightKey(note);
        EXPECT_TRUE(FaceIs(index, kLitKey));
        keyboard.UnlightKey(note);
        EXPECT_TRUE(FaceIs(index, RestFace(index)));
    }
    // Lit again, because a white key must keep its full size while lit, unlike a black one.
    keyboard.LightKey(29);
    EXPECT_EQ(keyboard.key(0).geometry(), QRect(9, 336, 16, 96));
}

TEST_F(OnScreenKeyboardTest, ALitBlackKeyIsShorterAtItsLowerEnd) {
    keyboard.LightKey(30);
    // 48 less 2.4 is 45.6, which shows as 46 whole pixels. The top stays at 336, so the loss is at
    // the lower end.
    EXPECT_EQ(keyboard.key(35).geometry(), QRect(20, 336, 11, 46));
    keyboard.LightKey(87);
    EXPECT_EQ(keyboard.key(59).geometry().height(), 46);
    keyboard.UnlightKey(30);
    EXPECT_EQ(keyboard.key(35).geometry(), QRect(20, 336, 11, 48));
}

TEST_F(OnScreenKeyboardTest, NotesWithoutAKeyChangeNothing) {
    // 28 and 89 are the nearest values on either side of the notes 29 to 88 that the other tests
    // light.
    for (const int note : {20, 28, 89, 95, -1, 0}) {
        keyboard.LightKey(note);
        keyboard.UnlightKey(note);
    }
    EXPECT_TRUE(AllAtRest());
}

TEST_F(OnScreenKeyboardTest, UnlightAllKeysPutsEveryKeyAtRest) {
    for (const int note : {29, 30, 60, 61, 87, 88}) {
        keyboard.LightKey(note);
    }
    // Without this, the last check would also pass if lighting had done nothing.
    ASSERT_FALSE(AllAtRest());
    keyboard.UnlightAllKeys();
    EXPECT_TRUE(AllAtRest());
}

// Both keys are given by index, not by note. The name becomes part of the test's name, so it must
// be unique and free of spaces.
struct PressCase {
    const char* name;
    int pressedKey;
    Qt::MouseButton button;
    int releaseOverKey;  // -1: over bare window
};

class KeyPressTest : public OnScreenKeyboardTest,
                     public ::testing::WithParamInterface<PressCase> {};

// Through the window, as the platform delivers them: the release goes to the key that took the
// press, wherever the pointer went meanwhile.
TEST_P(KeyPressTest, PressAndReleaseReportThePressedKey) {
    const PressCase& c = GetParam();
    QSignalSpy pressed(&keyboard, &OnScreenKeyboard::keyPressed);
    QSignalSpy released(&keyboard, &OnScreenKeyboard::keyReleased);
    QWindow* handle = window.windowHandle();
    // The keys start at y 336, so y 100 is over the bare window.
    const QPoint releaseAt = c.releaseOverKey >= 0 ? PointOn(c.releaseOverKey) : QPoint(320, 100);

    QTest::mousePress(handle, c.button, {}, PointOn(c.pressedKey));
    ASSERT_EQ(pressed.count(), 1);
    // The first signal's first argument, the key index.
    EXPECT_EQ(pressed.at(0).at(0).toInt(), c.pressedKey);
    EXPECT_EQ(released.count(), 0);

    QTest::mouseMove(handle, releaseAt);
    QTest::mouseRelease(handle, c.button, {}, releaseAt);
    ASSERT_EQ(released.count(), 1);
    EXPECT_EQ(released.at(0).at(0).toInt(), c.pressedKey);
    // Moving onto another key with the button held must not count as pressing that key.
    EXPECT_EQ(pressed.count(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, KeyPressTest,
    ::testing::Values(PressCase{"WhiteKey", 0, Qt::LeftButton, 0},
                      PressCase{"BlackKey", 35, Qt::LeftButton, 35},
                      PressCase{"WhiteKeyReleasedOverItsNeighbour", 0, Qt::LeftButton, 1},
                      PressCase{"BlackKeyReleasedOverAWhiteKey", 40, Qt::LeftButton, 10},
                      PressCase{"TopKeyReleasedOverBareWindow", 34, Qt::LeftButton, -1},
                      PressCase{"RightButton", 59, Qt::RightButton, 59},
                      PressCase{"MiddleButtonMovedAway", 17, Qt::MiddleButton, 50}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace rollavox
