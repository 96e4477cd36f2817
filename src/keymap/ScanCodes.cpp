/*
 * Finds a US virtual-key code by physical key position. The pair list is spread at compile time
 * into an array indexed by evdev code, so a lookup at run time is a range check and one read.
 */
#include "keymap/ScanCodes.h"

#include <array>
#include <utility>

namespace rollavox {
namespace {

// Linux evdev key code -> US virtual-key code.
constexpr std::pair<int, int> kEvdevToVirtualKey[] = {
    {1, 27},   {2, 49},   {3, 50},   {4, 51},   {5, 52},   {6, 53},   {7, 54},   {8, 55},
    {9, 56},   {10, 57},  {11, 48},  {12, 189}, {13, 187}, {14, 8},   {15, 9},   {16, 81},
    {17, 87},  {18, 69},  {19, 82},  {20, 84},  {21, 89},  {22, 85},  {23, 73},  {24, 79},
    {25, 80},  {26, 219}, {27, 221}, {28, 13},  {29, 17},  {30, 65},  {31, 83},  {32, 68},
    {33, 70},  {34, 71},  {35, 72},  {36, 74},  {37, 75},  {38, 76},  {39, 186}, {40, 222},
    {41, 192}, {42, 16},  {43, 220}, {44, 90},  {45, 88},  {46, 67},  {47, 86},  {48, 66},
    {49, 78},  {50, 77},  {51, 188}, {52, 190}, {53, 191}, {54, 16},  {55, 106}, {56, 18},
    {57, 32},  {58, 20},  {59, 112}, {60, 113}, {61, 114}, {62, 115}, {63, 116}, {64, 117},
    {65, 118}, {66, 119}, {67, 120}, {68, 121}, {69, 144}, {70, 145}, {71, 103}, {72, 104},
    {73, 105}, {74, 109}, {75, 100}, {76, 101}, {77, 102}, {78, 107}, {79, 97},  {80, 98},
    {81, 99},  {82, 96},  {83, 110}, {86, 226}, {87, 122}, {88, 123}, {96, 13},  {97, 17},
    {98, 111}, {99, 44},  {100, 18}, {102, 36}, {103, 38}, {104, 33}, {105, 37}, {106, 39},
    {107, 35}, {108, 40}, {109, 34}, {110, 45}, {111, 46}, {119, 19}, {125, 91}, {126, 92},
    {127, 93},
};

// XKB keycode 38, for example, is evdev code 30 and gives 65, the code of A on a US keyboard.
constexpr int kXkbOffset = 8;

// Codes without a pair stay 0, which callers read as unknown. A pair whose evdev code is 128 or
// more would index past the array and so fail to compile; virtual keys must fit in a byte.
constexpr std::array<std::uint8_t, 128> BuildTable() {
    std::array<std::uint8_t, 128> table{};
    for (const auto& [evdev, virtualKey] : kEvdevToVirtualKey) {
        table[evdev] = static_cast<std::uint8_t>(virtualKey);
    }
    return table;
}

constexpr std::array<std::uint8_t, 128> kTable = BuildTable();

}  // namespace

int VirtualKeyFromXkbKeycode(std::uint32_t keycode) {
    // Keycodes 8 to 135 reach the 128 slots; the rest return 0.
    if (keycode < kXkbOffset || keycode - kXkbOffset >= kTable.size()) {
        return 0;
    }
    return kTable[keycode - kXkbOffset];
}

}  // namespace rollavox
