/*
 * Checks the mapping between key indices and note numbers in both directions, and the frequencies
 * of the notes. The white keys take the first indices and the black keys follow, so neighbouring
 * indices need not be neighbouring pitches. The keyboard spans notes 29 to 88; an index outside it
 * gives 0, a note outside it -1.
 */
#include <gtest/gtest.h>

#include "sound/KeyTables.h"

namespace rollavox {
namespace {

TEST(KeyTables, KeyIndexToNoteMatchesTheKeyboard) {
    const std::pair<int, int> cases[] = {{0, 29},  {34, 88}, {35, 30}, {59, 87}, {18, 60},
                                         {17, 59}, {48, 61}, {60, 0},  {-1, 0}};
    for (const auto& [index, note] : cases) {
        EXPECT_EQ(KeyIndexToNote(index), note) << "index " << index;
    }
}

TEST(KeyTables, NoteToKeyIndexIsTheInverseOnTheKeyboardOnly) {
    const std::pair<int, int> cases[] = {{60, 18}, {61, 48}, {29, 0}, {88, 34},
                                         {28, -1}, {89, -1}, {0, -1}, {-5, -1}};
    for (const auto& [note, index] : cases) {
        EXPECT_EQ(NoteToKeyIndex(note), index) << "note " << note;
    }
    for (int k = 0; k < kKeyCount; ++k) {
        EXPECT_EQ(NoteToKeyIndex(KeyIndexToNote(k)), k);
    }
}

TEST(KeyTables, WhiteAndBlackKeysFollowThePitchClasses) {
    for (int k = 0; k < kKeyCount; ++k) {
        // C is pitch class 0. Index 35 is note 30, and 30 % 12 = 6, an F sharp, so it is black.
        const int pitchClass = KeyIndexToNote(k) % 12;
        const bool black = pitchClass == 1 || pitchClass == 3 || pitchClass == 6 ||
                           pitchClass == 8 || pitchClass == 10;
        EXPECT_EQ(black, k >= kWhiteKeyCount) << "index " << k;
    }
}

TEST(KeyTables, SpeakerFrequenciesAreTheTablesOwn) {
    const std::pair<int, int> cases[] = {{29, 49},   {40, 82}, {60, 262}, {69, 436}, {81, 880},
                                         {88, 1308}, {28, -1}, {89, -1},  {0, -1}};
    for (const auto& [note, hz] : cases) {
        EXPECT_EQ(NoteToFrequency(note), hz) << "note " << note;
    }
    // Starts at 30 because each note is compared with the one below it, and 29 is the lowest.
    for (int note = 30; note <= 88; ++note) {
        EXPECT_GT(NoteToFrequency(note), NoteToFrequency(note - 1)) << "note " << note;
    }
}

}  // namespace
}  // namespace rollavox
