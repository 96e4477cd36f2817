/*
 * Pins down how key codes map to names: sample codes against exact names, the number and
 * uniqueness of the names over codes 0 to 255, and the code list with its order at a few chosen
 * places.
 */
#include <gtest/gtest.h>

#include <set>

#include "keymap/KeyCodes.h"

namespace rollavox {
namespace {

TEST(KeyCodeName, NamesTheMappableKeys) {
    // Code 48 is Zero while code 96 is 0, so the two digits keep distinct names. An empty string
    // is expected for a code that has no name.
    const std::pair<int, const char*> cases[] = {
        {65, "A"},       {90, "Z"},         {48, "Zero"},   {53, "Five"},   {57, "Nine"},
        {96, "0"},       {105, "9"},        {112, "F1"},    {123, "F12"},   {8, "Back"},
        {16, "Shift"},   {19, "Pause"},     {20, "CapL"},   {27, "ESC"},    {32, "Space"},
        {33, "PageUp"},  {34, "PageDn"},    {35, "End"},    {36, "Home"},   {45, "Insert"},
        {46, "Delete"},  {106, "Multiply"}, {107, "Plus"},  {109, "Minus"}, {111, "Divide"},
        {145, "Scroll"}, {186, "Colon"},    {187, "Equal"}, {188, "Comma"}, {189, "Hyphen"},
        {190, "Period"}, {191, "Question"}, {192, "Tilde"}, {219, "LBrk"},  {220, "Pipe"},
        {221, "RBrk"},   {222, "Quote"},    {110, ""},      {9, ""},        {13, ""},
        {37, ""},        {93, ""},          {108, ""},      {0, ""},        {255, ""}};
    for (const auto& [code, name] : cases) {
        EXPECT_EQ(KeyCodeName(code), name) << "code " << code;
    }
}

TEST(KeyCodeName, EightySixCodesHaveNamesAndTheyAreDistinct) {
    std::set<std::string> names;
    int named = 0;
    for (int code = 0; code <= 255; ++code) {
        const std::string name = KeyCodeName(code);
        if (!name.empty()) {
            ++named;
            names.insert(name);
        }
    }
    // A name given to two codes would leave the first count at 86 and only shrink the set, so both
    // are checked.
    EXPECT_EQ(named, 86);
    EXPECT_EQ(names.size(), 86u);
}

TEST(AllKeyCodes, WalksEveryNamedKeyAndTenUnnamedOnesOnce) {
    const auto& codes = AllKeyCodes();
    const std::set<int> distinct(codes.begin(), codes.end());
    EXPECT_EQ(distinct.size(), 96u);
    std::set<int> unnamed;
    for (int code : codes) {
        if (KeyCodeName(code).empty()) {
            unnamed.insert(code);
        }
    }
    // These ten and the 86 named codes add up to the 96 above. Code 108 has no name either, but
    // must stay out of the list.
    EXPECT_EQ(unnamed, (std::set<int>{9, 13, 17, 18, 37, 38, 39, 40, 93, 110}));
    EXPECT_EQ(codes.front(), 32);
    EXPECT_EQ(codes[9], 48);
    EXPECT_EQ(codes.back(), 19);
    EXPECT_FALSE(distinct.contains(108));
}

}  // namespace
}  // namespace rollavox
