/*
 * Checks the reading of a typed first note for the test keys and the question that asks for it.
 * The parser turns text into a note or nothing, and the asking function stores a note in the midi
 * object only when there is one.
 */
#include <gtest/gtest.h>

#include "settings/TestRange.h"
#include "sound/RecordingMidiBackend.h"

namespace rollavox {
namespace {

TEST(ParseTestRange, RoundsHalvesToEvenAndTakesOnlyZeroTo111) {
    struct Case {
        const char* answer;
        std::optional<int> note;
    };
    // The range is checked after rounding: 111.5 becomes 112 and is refused, while -0.4 becomes 0
    // and is taken. Blanks around the number are allowed, but not inside it, and exponents and hex
    // are refused.
    const Case cases[] = {
        {"12.5", 12},
        {"13.5", 14},
        {"12.51", 13},
        {"12.4999", 12},
        {"0.5", 0},
        {"1.5", 2},
        {"60", 60},
        {"0", 0},
        {"111", 111},
        {"110.5", 110},
        {"111.5", std::nullopt},
        {"+7", 7},
        {"-0.4", 0},
        {" 42 ", 42},
        {"007", 7},
        {"12.", 12},
        {".5", 0},
        {"-1", std::nullopt},
        {"-0.6", std::nullopt},
        {"112", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"abc", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"12abc", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1 2", std::nullopt},
        {"1e2", std::nullopt},
        {"0x10", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseTestRange(c.answer), c.note) << '"' << c.answer << '"';
    }
}

TEST(AskTestRange, AsksWithTheCurrentNoteAndKeepsItForAnythingButANote) {
    struct Case {
        const char* what;
        std::optional<std::string> answer;
        int expected;
    };
    const Case cases[] = {
        {"a note", "13.5", 14},       {"the lowest", "0", 0},      {"too high", "112", 60},
        {"below", "-1", 60},          {"not a number", "abc", 60}, {"empty", "", 60},
        {"cancel", std::nullopt, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new midi object per case starts at note 60, which the proposed text and the unchanged
        // results rely on.
        RecordingMidiBackend backend;
        MidiOut midi{backend};
        std::vector<TextQuestion> asked;
        AskTestRange(midi, [&](const TextQuestion& question) {
            asked.push_back(question);
            // An empty optional stands for a cancelled question, as distinct from an empty text.
            return c.answer;
        });
        EXPECT_EQ(midi.testBaseNote(), c.expected);
        // A bad answer is not asked again, and the check also guards the indexing below.
        ASSERT_EQ(asked.size(), 1u);
        EXPECT_EQ(asked[0].title, "Test Keys First Note");
        EXPECT_EQ(asked[0].prompt, "Enter the new first note for the test keyboard (0 - 111)");
        EXPECT_EQ(asked[0].proposed, "60");
    }
}

}  // namespace
}  // namespace rollavox
