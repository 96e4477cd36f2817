/*
 * Turns key codes into the section names of the key map and lists the codes that operations on the
 * whole map walk. Names of letters, digits, keypad digits and function keys are worked out from
 * the code; the others come from a table. The list of codes is built at compile time.
 */
#include "keymap/KeyCodes.h"

#include <utility>

namespace rollavox {
namespace {

constexpr std::array<const char*, 10> kDigitNames = {"Zero", "One", "Two",   "Three", "Four",
                                                     "Five", "Six", "Seven", "Eight", "Nine"};

constexpr std::pair<int, const char*> kOtherNames[] = {
    {8, "Back"},     {16, "Shift"},   {19, "Pause"},     {20, "CapL"},   {27, "ESC"},
    {32, "Space"},   {33, "PageUp"},  {34, "PageDn"},    {35, "End"},    {36, "Home"},
    {45, "Insert"},  {46, "Delete"},  {106, "Multiply"}, {107, "Plus"},  {109, "Minus"},
    {111, "Divide"}, {145, "Scroll"}, {186, "Colon"},    {187, "Equal"}, {188, "Comma"},
    {189, "Hyphen"}, {190, "Period"}, {191, "Question"}, {192, "Tilde"}, {219, "LBrk"},
    {220, "Pipe"},   {221, "RBrk"},   {222, "Quote"},
};

// The ranges give 79 codes and the list after them 17, which fills the 96 places exactly. One code
// more would write past the array and stop compilation; one fewer would leave a 0 at the end.
constexpr std::array<int, 96> BuildAllKeyCodes() {
    std::array<int, 96> codes{};
    std::size_t n = 0;
    const auto range = [&](int first, int last) {
        for (int code = first; code <= last; ++code) {
            codes[n++] = code;
        }
    };
    range(32, 40);
    range(48, 57);
    range(96, 107);
    range(219, 222);
    range(186, 192);
    range(68, 90);
    range(110, 123);
    for (int code : {8, 9, 13, 16, 17, 18, 20, 27, 45, 65, 66, 67, 109, 145, 46, 93, 19}) {
        codes[n++] = code;
    }
    return codes;
}

constexpr std::array<int, 96> kAllKeyCodes = BuildAllKeyCodes();

}  // namespace

std::string KeyCodeName(int code) {
    if (code >= 'A' && code <= 'Z') {
        return std::string(1, static_cast<char>(code));
    }
    if (code >= '0' && code <= '9') {
        return kDigitNames[code - '0'];
    }
    // Keypad digits keep sections apart from the digit row: 101 gives "5", while 53 gives "Five".
    if (code >= 96 && code <= 105) {
        return std::to_string(code - 96);
    }
    if (code >= 112 && code <= 123) {
        return "F" + std::to_string(code - 111);
    }
    for (const auto& [named, name] : kOtherNames) {
        if (named == code) {
            return name;
        }
    }
    return {};
}

const std::array<int, 96>& AllKeyCodes() {
    return kAllKeyCodes;
}

}  // namespace rollavox
