/*
 * Writes small rolls to a temporary folder and reads them back through SongRoll: header, words,
 * volumes and the notes of a step. Numbers that are absent or do not fit their field come back as
 * -1, while absent texts have defaults of their own. ReadStepNotes is driven with two callbacks,
 * one that may stop the reading and one that takes each note. The last test splits note codes into
 * note and length without a roll.
 */
#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "playback/SongRoll.h"
#include "support/TempFolder.h"

namespace rollavox {
namespace {

class SongRollTest : public ::testing::Test {
  protected:
    // Each call writes to the same file name, so finish with one roll before opening the next.
    SongRoll Open(const std::string& text) {
        return SongRoll(store, folder.Write("song.rvx", text));
    }
    testing::TempFolder folder;
    ProfileStore store;
};

// The lines end in CR LF, and no CR may be left on the title or the key name.
TEST_F(SongRollTest, ReadsTheHeader) {
    SongRoll roll =
        Open("[0]\r\nTitle=My Song\r\nLines=12\r\nTempo=250\r\nLength=64\r\nIntro=8\r\nKey=Bb\r\n");
    EXPECT_EQ(roll.SongTitle(), "My Song");
    EXPECT_EQ(roll.SongLines(), 12);
    EXPECT_EQ(roll.SongTempo(), 250);
    EXPECT_EQ(roll.SongLength(), 64);
    EXPECT_EQ(roll.SongIntroStep(), 8);
    EXPECT_EQ(roll.SongKeyName(), "Bb");
}

TEST_F(SongRollTest, AbsentHeaderReadsAsDefaults) {
    SongRoll roll = Open("[5]\n1=60\n");
    EXPECT_EQ(roll.SongTitle(), "Untitled");
    EXPECT_EQ(roll.SongKeyName(), "C");
    EXPECT_EQ(roll.SongLines(), -1);
    EXPECT_EQ(roll.SongTempo(), -1);
    EXPECT_EQ(roll.SongLength(), -1);
    EXPECT_EQ(roll.SongIntroStep(), -1);
    EXPECT_EQ(roll.WordsLine(0), "");
}

// The title is cut from 40 characters to 35, the key name from 10 to 7 and the line of words from
// 70 to 63.
TEST_F(SongRollTest, TextsAreCutToTheirCapacity) {
    SongRoll roll = Open("[0]\nTitle=" + std::string(40, 'T') +
                         "\nKey=ABCDEFGHIJ\n[Words]\n0=" + std::string(70, 'w') + "\n");
    EXPECT_EQ(roll.SongTitle(), std::string(35, 'T'));
    EXPECT_EQ(roll.SongKeyName(), "ABCDEFG");
    EXPECT_EQ(roll.WordsLine(0), std::string(63, 'w'));
}

TEST_F(SongRollTest, EmptyTitleIsEmptyNotUntitled) {
    EXPECT_EQ(Open("[0]\nTitle=\n").SongTitle(), "");
}

// Byte E9 has to come out as U+00E9. In the literal, the escape after it also ends the hex number,
// which would take in any hex digits that followed.
TEST_F(SongRollTest, TextsAreDecodedFromWindows1252) {
    EXPECT_EQ(Open("[Words]\n0=Caf\xE9\n").WordsLine(0), "Caf\u00E9");
}

// A stored 0 is a value, but a stored -1 cannot be told from an absent key. A negative step reads
// as absent too.
TEST_F(SongRollTest, StepReads) {
    SongRoll roll = Open("[Volume]\n0=90\n7=64\n[5]\n1=148\n2=0\n3=64\n4=-1\nM=64\nL=3\n");
    EXPECT_EQ(roll.StepVolume(0), 90);
    EXPECT_EQ(roll.StepVolume(7), 64);
    EXPECT_EQ(roll.StepVolume(8), -1);
    EXPECT_EQ(roll.StepNoteCode(5, 1), 148);
    EXPECT_EQ(roll.StepNoteCode(5, 2), 0);
    EXPECT_EQ(roll.StepNoteCode(5, 4), -1);
    EXPECT_EQ(roll.StepMelodyCode(5), 64);
    EXPECT_EQ(roll.StepLyricLine(5), 3);
    EXPECT_EQ(roll.StepNoteCode(-5, 1), -1);
    EXPECT_EQ(roll.StepLyricLine(6), -1);
}

// Most fields hold 16 bits: -32768 and 32767 are kept, while 40000 and -32769 read as -1. Tempo
// holds 32 bits, which 3000000000 still exceeds.
TEST_F(SongRollTest, ValuesOutsideTheirFieldReadAsAbsent) {
    SongRoll roll =
        Open("[0]\nTempo=3000000000\nLength=40000\nLines=-32768\n[1]\n1=32767\n2=-32769\n");
    EXPECT_EQ(roll.SongTempo(), -1);
    EXPECT_EQ(roll.SongLength(), -1);
    EXPECT_EQ(roll.SongLines(), -32768);
    EXPECT_EQ(roll.StepNoteCode(1, 1), 32767);
    EXPECT_EQ(roll.StepNoteCode(1, 2), -1);
    EXPECT_EQ(Open("[0]\nTempo=100000\n").SongTempo(), 100000);  // 32-bit, unlike the others
}

// The numbered notes are read from key 1 to the first gap, each read after the window events
// were handled; the reading ends there, or where the events said to stop.
TEST_F(SongRollTest, StepNotesAreReadUpToTheFirstGap) {
    SongRoll roll = Open("[5]\n1=148\n2=0\n3=64\n5=67\n[6]\n2=60\n");
    struct Case {
        int step;
        int readsAllowed;  // how many times the events let the reading go on
        std::optional<int> count;
        std::vector<std::pair<int, int>> notes;  // key, code
        int eventsHandled;
    };
    // Step 5 takes four rounds of events, three for its notes and one before the read that finds
    // no key 4; key 5 is not reached. Step 6 lacks key 1, so it counts 0 notes after one round. A
    // reading that was stopped gives no count, even if notes were already handed over.
    const Case cases[] = {
        {5, 99, 3, {{1, 148}, {2, 0}, {3, 64}}, 4},
        {6, 99, 0, {}, 1},
        {5, 2, std::nullopt, {{1, 148}, {2, 0}}, 3},
        {5, 0, std::nullopt, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "step " << c.step << ", " << c.readsAllowed << " reads");
        int handled = 0;
        std::vector<std::pair<int, int>> notes;
        // The round that refuses is counted as well, since the increment happens whatever the
        // answer: two reads allowed make three rounds.
        const std::optional<int> count = roll.ReadStepNotes(
            c.step, [&] { return handled++ < c.readsAllowed; },
            [&](int key, int code) { notes.emplace_back(key, code); });
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(notes, c.notes);
        EXPECT_EQ(handled, c.eventsHandled);
    }
}

// A code is the note plus 100 for each step beyond the first: 260 is note 60 for three steps, and
// 100 is note 0 for two.
TEST(NoteCodes, SplitIntoNoteAndLength) {
    const struct {
        int code, note, length;
    } cases[] = {{60, 60, 1}, {260, 60, 3}, {148, 48, 2}, {199, 99, 2}, {100, 0, 2}, {1, 1, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(NoteOfCode(c.code), c.note) << c.code;
        EXPECT_EQ(LengthOfCode(c.code), c.length) << c.code;
    }
}

}  // namespace
}  // namespace rollavox
