/*
 * Turns a Qt key event into a US virtual-key code, preferring the physical key to the symbol it
 * types. The scan code is tried by position first, and Qt's key serves when that gives nothing.
 * Within that second way the keypad comes before the general ranges, because Qt gives keypad
 * digits and signs the same key values as the main block.
 */
#include "keymap/QtKeyCodes.h"

#include <QKeyEvent>
#include <utility>

#include "keymap/ScanCodes.h"

namespace rollavox {
namespace {

// Both symbols of a US key share a code, since Shift changes Qt's key but not the key pressed:
// semicolon and colon both give 186.
constexpr std::pair<int, int> kQtKeyToVirtualKey[] = {
    {Qt::Key_Backspace, 8},    {Qt::Key_Tab, 9},
    {Qt::Key_Backtab, 9},      {Qt::Key_Return, 13},
    {Qt::Key_Enter, 13},       {Qt::Key_Shift, 16},
    {Qt::Key_Control, 17},     {Qt::Key_Alt, 18},
    {Qt::Key_Pause, 19},       {Qt::Key_CapsLock, 20},
    {Qt::Key_Escape, 27},      {Qt::Key_Space, 32},
    {Qt::Key_PageUp, 33},      {Qt::Key_PageDown, 34},
    {Qt::Key_End, 35},         {Qt::Key_Home, 36},
    {Qt::Key_Left, 37},        {Qt::Key_Up, 38},
    {Qt::Key_Right, 39},       {Qt::Key_Down, 40},
    {Qt::Key_Insert, 45},      {Qt::Key_Delete, 46},
    {Qt::Key_Menu, 93},        {Qt::Key_NumLock, 144},
    {Qt::Key_ScrollLock, 145}, {Qt::Key_Semicolon, 186},
    {Qt::Key_Colon, 186},      {Qt::Key_Equal, 187},
    {Qt::Key_Plus, 187},       {Qt::Key_Comma, 188},
    {Qt::Key_Less, 188},       {Qt::Key_Minus, 189},
    {Qt::Key_Underscore, 189}, {Qt::Key_Period, 190},
    {Qt::Key_Greater, 190},    {Qt::Key_Slash, 191},
    {Qt::Key_Question, 191},   {Qt::Key_QuoteLeft, 192},
    {Qt::Key_AsciiTilde, 192}, {Qt::Key_BracketLeft, 219},
    {Qt::Key_BraceLeft, 219},  {Qt::Key_Backslash, 220},
    {Qt::Key_Bar, 220},        {Qt::Key_BracketRight, 221},
    {Qt::Key_BraceRight, 221}, {Qt::Key_Apostrophe, 222},
    {Qt::Key_QuoteDbl, 222},
};

// Keys of the numeric keypad, told apart by Qt's keypad modifier.
constexpr std::pair<int, int> kQtKeypadToVirtualKey[] = {
    {Qt::Key_Asterisk, 106}, {Qt::Key_Plus, 107},  {Qt::Key_Minus, 109}, {Qt::Key_Period, 110},
    {Qt::Key_Comma, 110},    {Qt::Key_Slash, 111}, {Qt::Key_Enter, 13},
};

// Keypad 5 gives 96 + 5 = 101, while the 5 above the letters gives 53. A keypad key found in
// neither keypad case, such as Left with Num Lock off, goes on to the general table and gives 37.
int FromQtKey(int key, bool keypad) {
    if (keypad) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) {
            return 96 + (key - Qt::Key_0);
        }
        for (const auto& [qtKey, virtualKey] : kQtKeypadToVirtualKey) {
            if (qtKey == key) {
                return virtualKey;
            }
        }
    }
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) {
        return key;  // the same numbers as the virtual keys
    }
    // Function keys are consecutive on both sides, so F5 gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) {
        return 112 + (key - Qt::Key_F1);
    }
    for (const auto& [qtKey, virtualKey] : kQtKeyToVirtualKey) {
        if (qtKey == key) {
            return virtualKey;
        }
    }
    return 0;
}

}  // namespace

int VirtualKeyOf(const QKeyEvent& event) {
    if (event.nativeScanCode() != 0) {
        // A 0 from the position table means no code there, so the lookup goes on to Qt's key.
        if (const int code = VirtualKeyFromXkbKeycode(event.nativeScanCode())) {
            return code;
        }
    }
    return FromQtKey(event.key(), event.modifiers().testFlag(Qt::KeypadModifier));
}

}  // namespace rollavox
