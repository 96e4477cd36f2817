/*
 * Checks the import from a MIDI file on disk to a roll file, the sentence that reports it, and the
 * cases in which no roll may be made. The disk tests build bytes with SmfBuilder, write them to a
 * temporary folder and call ImportSong, which answers with either an ImportSummary or an
 * ImportFailure. A success is read back through SongRoll, so that summary and written file are
 * checked against each other. The size test skips the disk and hands a MidiSong straight to
 * ConvertMidiFile.
 */
#include <gtest/gtest.h>

#include <string>

#include "import/MidiSong.h"
#include "support/SmfBuilder.h"

namespace rollavox {
namespace {

using testing::SmfBuilder;

class ImportSongTest : public ::testing::Test {
  protected:
    std::filesystem::path WriteMidi(const std::string& name, const testing::Bytes& bytes) {
        // The string is built from a pair of iterators, so the zero bytes of a MIDI header are
        // kept and don't end it.
        return folder.Write(name, std::string(bytes.begin(), bytes.end()));
    }

    testing::TempFolder folder;
    ProfileStore store;
};

TEST_F(ImportSongTest, WritesTheRollAndSaysWhatItMade) {
    SmfBuilder smf;
    smf.AddTrack().TrackName(0, "Clementine").Tempo(0, 500000);
    // Times count from the previous event: note 60 lasts 480 ticks and note 64 the next 960. With
    // a quarter of 500 ms split into steps of 125 ms, that is 4 + 8 = 12 steps.
    smf.AddTrack().NoteOn(0, 0, 60).NoteOff(480, 0, 60).NoteOn(0, 0, 64).NoteOff(960, 0, 64);
    const auto source = WriteMidi("clementine.mid", smf.Build());
    const auto before = folder.Read("clementine.mid");

    const auto imported = ImportSong(source, folder / "Clementine.rvx");
    ASSERT_TRUE(std::holds_alternative<ImportSummary>(imported));
    const auto& summary = std::get<ImportSummary>(imported);
    EXPECT_EQ(summary.title, "Clementine");
    EXPECT_EQ(summary.steps, 12);
    EXPECT_EQ(summary.stepMs, 125);
    EXPECT_EQ(summary.notes, 2);
    EXPECT_EQ(folder.Read("clementine.mid"), before);

    SongRoll roll(store, folder / "Clementine.rvx");
    EXPECT_EQ(roll.SongTitle(), "Clementine");
    EXPECT_EQ(roll.SongLength(), 12);
    // A code is 100 times the steps after the first, plus the note: 4 steps of 60 give 360, 8
    // steps of 64 give 764.
    EXPECT_EQ(roll.StepNoteCode(1, 1), 360);
    EXPECT_EQ(roll.StepNoteCode(5, 1), 764);
    EXPECT_EQ(DescribeImport(summary, "songs/Clementine.rvx"),
              "Made songs/Clementine.rvx: \"Clementine\", 12 steps of 125 ms, no words. The melody "
              "is the top voice of track 2, the part with the most notes.");
}

TEST(DescribeImport, SaysWhatWasMadeInOneLine) {
    // One step, one line and one verse bring out the singular forms; the remarks follow in their
    // order, set apart by spaces.
    ImportSummary summary;
    summary.title = "Oh";
    summary.steps = 1;
    summary.stepMs = 83;
    summary.lines = 1;
    summary.remarks = {"The melody is the top voice of track 2.", "1 more verse was left out."};
    EXPECT_EQ(DescribeImport(summary, "Oh.rvx"),
              "Made Oh.rvx: \"Oh\", 1 step of 83 ms, 1 line of words. The melody is the top voice "
              "of track 2. 1 more verse was left out.");
}

TEST_F(ImportSongTest, FailuresWriteNothing) {
    SmfBuilder drumsOnly;
    drumsOnly.AddTrack().NoteOn(0, 9, 36).NoteOff(480, 9, 36);
    const struct {
        std::string name;
        testing::Bytes bytes;
        std::string message;
    } cases[] = {
        {"drums.mid", drumsOnly.Build(), "The MIDI file holds no notes to play."},
        {"text.mid", {'h', 'e', 'l', 'l', 'o'}, ""},
        {"truncated.mid", {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto source = WriteMidi(c.name, c.bytes);
        const auto imported = ImportSong(source, folder / "out.rvx");
        ASSERT_TRUE(std::holds_alternative<ImportFailure>(imported));
        const auto& message = std::get<ImportFailure>(imported).message;
        // Cases without a message of their own are compared with what ReadMidiFile says of the
        // same file, so ImportSong has to pass the reader's error on unchanged.
        if (!c.message.empty()) {
            EXPECT_EQ(message, c.message);
        } else {
            // The reader's own sentence.
            const auto read = ReadMidiFile(source);
            ASSERT_TRUE(std::holds_alternative<MidiReadError>(read));
            EXPECT_EQ(message, std::get<MidiReadError>(read).message);
        }
        EXPECT_FALSE(std::filesystem::exists(folder / "out.rvx"));
    }
}

TEST(ConvertMidiFile, ARollLargerThanTheProgramReadsIsRefused) {
    // 32700 steps of eight notes twelve steps long, a new velocity on each step, and a line of
    // words on every other step: over 4 MiB.
    testing::MidiSong song;
    constexpr std::uint64_t kStep = 120;
    const std::string line(63, 'w');
    for (std::uint64_t step = 0; step < 32700; ++step) {
        for (int octave = 0; octave < 8; ++octave) {
            // Pitches run from 2 to 97, and a key comes back only after twelve steps, just as its
            // last note ends, so no note cuts another short.
            const int pitch = 2 + static_cast<int>(step % 12) + 12 * octave;
            song.Note(1, 0, pitch, step * kStep, 12 * kStep, 100 + static_cast<int>(step % 2));
        }
        if (step % 2 == 0) {
            song.Lyric(2, step * kStep, line + "\n");
        }
    }
    const auto converted = ConvertMidiFile(song.File(), "big");
    ASSERT_TRUE(std::holds_alternative<ImportFailure>(converted));
    EXPECT_EQ(std::get<ImportFailure>(converted).message, "The song is too long for a roll.");
}

TEST_F(ImportSongTest, NeverWritesOverItsSource) {
    SmfBuilder smf;
    smf.AddTrack().NoteOn(0, 0, 60).NoteOff(480, 0, 60);
    const auto source = WriteMidi("song.mid", smf.Build());
    const auto before = folder.Read("song.mid");
    // The detour through "." names the same file by a different path text, so comparing the two
    // paths as strings would miss the match.
    const auto imported = ImportSong(source, folder / "." / "song.mid");
    ASSERT_TRUE(std::holds_alternative<ImportFailure>(imported));
    EXPECT_EQ(folder.Read("song.mid"), before);
}

}  // namespace
}  // namespace rollavox
