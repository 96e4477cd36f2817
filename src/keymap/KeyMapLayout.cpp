/*
 * Holds the design of the key map editor as tables in twips and fits it to a screen. A key row
 * gives its top and left edge, and its buttons follow one another by their widths, so no button
 * needs a position of its own. Each design place is multiplied by the screen factor and then moved
 * by the corner of the content area, which is first turned from pixels into twips. The piano is
 * laid out apart from this, straight from the content area in pixels.
 */
#include "keymap/KeyMapLayout.h"

#include <cstddef>
#include <span>

#include "windows/ScreenScale.h"

namespace rollavox {
namespace {

constexpr int kKeySize = 495;
constexpr double kKeyPoints = 12;
constexpr double kSmallPoints = 8.25;
constexpr double kSmallestPoints = 6.75;
// The command buttons, the selection label and the list use the classic dialog face.
constexpr double kDialogPoints = 8.25;
constexpr double kKeysTopFraction = 0.73;

// The defaults describe the plain key, so most table entries need just a code and a caption. Sized
// and SmallCaption fill the fields by position, so a change in their order must be made there too.
struct KeySpec {
    int code;
    const char* caption;
    int width = kKeySize;
    int height = kKeySize;
    double points = kKeyPoints;
    CaptionFace face = CaptionFace::Serif;
};

// Each button of a row stands right after the one before it.
struct KeyRow {
    // Design twips before scaling, like the widths and heights of the keys.
    int top;
    int left;
    std::span<const KeySpec> keys;
};

// The keys that differ from the plain 495-twip square with a 12-point serif caption.
constexpr KeySpec Sized(int code, const char* caption, int width, int height,
                        CaptionFace face = CaptionFace::Serif) {
    return {code, caption, width, height, kKeyPoints, face};
}
constexpr KeySpec SmallCaption(int code, const char* caption, double points) {
    return {code, caption, kKeySize, kKeySize, points};
}

// Laid out as the keyboard reads.
// clang-format off
constexpr KeySpec kFunctionRow[] = {
    {27, "Esc"}, {112, "F1"}, {113, "F2"}, {114, "F3"}, {115, "F4"}, {116, "F5"}, {117, "F6"},
    {118, "F7"}, {119, "F8"}, {120, "F9"}, {121, "F10"}, {122, "F11"}, {123, "F12"}};
constexpr KeySpec kScrollPauseRow[] = {
    SmallCaption(145, "Scroll Lock", kSmallPoints), SmallCaption(19, "Pause ", kSmallPoints)};
// Thirteen squares from -15 end at -15 + 13 * 495 = 6420, where Back starts. Its 990 twips end at
// 7410, the same right edge as the Q row, 975 + 13 * 495.
constexpr KeySpec kDigitRow[] = {
    {192, "~"}, {49, "1"}, {50, "2"}, {51, "3"}, {52, "4"}, {53, "5"}, {54, "6"}, {55, "7"},
    {56, "8"}, {57, "9"}, {48, "0"}, {189, "-"}, {187, "="}, Sized(8, "Back", 990, kKeySize)};
constexpr KeySpec kInsertRow[] = {
    SmallCaption(45, "Ins", kSmallPoints), SmallCaption(36, "Home", kSmallestPoints),
    SmallCaption(33, "Page Up", kSmallPoints)};
constexpr KeySpec kQwertyRow[] = {
    {81, "Q"}, {87, "W"}, {69, "E"}, {82, "R"}, {84, "T"}, {89, "Y"}, {85, "U"}, {73, "I"},
    {79, "O"}, {80, "P"}, {219, "["}, {221, "]"}, {220, "\\"}};
constexpr KeySpec kDeleteRow[] = {
    SmallCaption(46, "Del", kSmallPoints), SmallCaption(35, "End", kSmallPoints),
    SmallCaption(34, "Page Down", kSmallestPoints)};
constexpr KeySpec kHomeRow[] = {
    Sized(20, "Caps", 975, kKeySize, CaptionFace::Sans),
    {65, "A"}, {83, "S"}, {68, "D"}, {70, "F"}, {71, "G"}, {72, "H"}, {74, "J"}, {75, "K"},
    {76, "L"}, {186, ";"}, {222, "\""}};
constexpr KeySpec kBottomRow[] = {
    {90, "Z"}, {88, "X"}, {67, "C"}, {86, "V"}, {66, "B"}, {78, "N"}, {77, "M"}, {188, ","},
    {190, "."}, {191, "?"}, Sized(16, "Shift", 975, kKeySize, CaptionFace::Sans)};
constexpr KeySpec kKeypadTopRow[] = {{111, "/"}, {106, "*"}, {109, "-"}};
// The "+" is two rows high: from 3090 it reaches down to 4080, the bottom of the row below. That
// row has three keys and so leaves this column free.
constexpr KeySpec kKeypad789Row[] = {
    {103, "7"}, {104, "8"}, {105, "9"}, Sized(107, "+", kKeySize, 990)};
constexpr KeySpec kKeypad456Row[] = {{100, "4"}, {101, "5"}, {102, "6"}};
constexpr KeySpec kKeypad123Row[] = {{97, "1"}, {98, "2"}, {99, "3"}};
constexpr KeySpec kKeypad0Row[] = {Sized(96, "0", 990, kKeySize), {110, "."}};
// clang-format on

constexpr KeyRow kKeyRows[] = {
    {120, 480, kFunctionRow},    {120, 8370, kScrollPauseRow}, {615, -15, kDigitRow},
    {615, 7875, kInsertRow},     {1110, 975, kQwertyRow},      {1110, 7875, kDeleteRow},
    {1605, 0, kHomeRow},         {2100, 1470, kBottomRow},     {2595, 7875, kKeypadTopRow},
    {3090, 7380, kKeypad789Row}, {3585, 7380, kKeypad456Row},  {4080, 7380, kKeypad123Row},
    {4575, 7380, kKeypad0Row},
};

struct ControlSpec {
    const char* caption;
    Rect twips;
};

// By EditorCommand.
constexpr ControlSpec kCommands[] = {
    {"Exit Key Map", {240, 3945, 765, 555}},
    {"Restore Default", {1170, 3945, 750, 555}},
    {"Help", {2100, 3945, 720, 555}},
    {"Clear All Keys", {2985, 3945, 735, 570}},
    {"Clear All This Key", {3870, 3945, 765, 570}},
    {"Clear Entry", {4785, 3945, 780, 570}},
};
constexpr ControlSpec kSelection = {"", {2280, 3075, 2460, 360}};
constexpr ControlSpec kToneList = {"", {5895, 3360, 900, 1620}};
// The free band between the selection label and the commands, as wide as the commands' row.
constexpr ControlSpec kNotice = {"", {240, 3510, 5325, 360}};

// A design place times the factor, in the content area whose top left is origin (twips).
Rect Scaled(const Rect& r, double s, const Point& origin) {
    // The origin is added unscaled: with a factor of 2 and an origin of 100, 30, the Q button at
    // 975, 1110 lands at 2050, 2250 and grows to 990 square.
    return {origin.left + r.left * s, origin.top + r.top * s, r.width * s, r.height * s};
}

EditorControlPlace Control(const ControlSpec& spec, double factor, const Point& origin) {
    return {spec.caption, Scaled(spec.twips, factor, origin), FontPixels(kDialogPoints, factor),
            CaptionFace::Sans};
}

}  // namespace

KeyMapGeometry LayOutKeyMapEditor(int screenWidth, int screenHeight) {
    KeyMapGeometry g;
    const double s = ScreenScaleFactor(screenWidth, screenHeight);
    g.factor = s;
    const Rect area = ContentArea(screenWidth, screenHeight);
    const Point origin{area.left * kTwipsPerPixel, area.top * kTwipsPerPixel};
    std::size_t n = 0;
    for (const KeyRow& row : kKeyRows) {
        int left = row.left;
        for (const KeySpec& key : row.keys) {
            const Rect design{static_cast<double>(left), static_cast<double>(row.top),
                              static_cast<double>(key.width), static_cast<double>(key.height)};
            // The rows hold 86 keys, which must equal kKeyButtonCount: at() throws on an 87th,
            // while a key too few would leave the last place with code 0.
            g.keyButtons.at(n++) = {
                key.code,
                {key.caption, Scaled(design, s, origin), FontPixels(key.points, s), key.face}};
            // Steps in design twips; scaling happens for each button alone. After "Caps", 975
            // wide, "A" starts at 975 and "S" at 1470.
            left += key.width;
        }
    }
    // The order of kCommands has to match EditorCommand, since the window pairs these places with
    // its own command steps by index.
    for (int i = 0; i < kEditorCommandCount; ++i) {
        g.commands[i] = Control(kCommands[i], s, origin);
    }
    g.selection = Control(kSelection, s, origin);
    g.toneList = Control(kToneList, s, origin);
    g.notice = Control(kNotice, s, origin);
    g.keyboard = LayOutKeyboard(area, kKeysTopFraction);
    return g;
}

}  // namespace rollavox
