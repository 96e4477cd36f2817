// The song rolls and the Intro roll that ship in assets/, read through the program's own reader:
// each must be a well-formed roll that plays, lights and shows its words as written.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "playback/SongRoll.h"
#include "profile/ProfileStore.h"

#ifndef ROLLAVOX_ASSETS_DIR
#error "ROLLAVOX_ASSETS_DIR must name the folder the build makes the rolls in"
#endif

namespace rollavox {
namespace {

namespace fs = std::filesystem;

constexpr int kLowestKey = 29;  // the on-screen keyboard's range
constexpr int kHighestKey = 88;
// The intro player goes back to step 1 after step 129, so a note written later would never sound.
constexpr int kIntroSteps = 129;
constexpr int kProbeBeyond = 64;  // steps and note keys probed past the end for stray entries
constexpr std::size_t kLongText = 512;

fs::path AssetsDir() {
    return fs::path(ROLLAVOX_ASSETS_DIR);
}

// A missing folder gives an empty list, because the error_code overload does not throw when the
// folder can't be opened. The rolls are sorted because directory order is unspecified, and the
// order of the tests should not vary with it.
std::vector<fs::path> ShippedRolls() {
    std::vector<fs::path> rolls;
    const fs::path songs = AssetsDir() / "songs";
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(songs, error)) {
        if (entry.is_regular_file() && entry.path().extension() == ".rvx") {
            rolls.push_back(entry.path());
        }
    }
    std::sort(rolls.begin(), rolls.end());
    return rolls;
}

// gtest accepts only letters, digits and underscores in a parameter's name. Stems must still
// differ after the replacement: "a-b" and "a b" would both become "a_b", and gtest refuses
// duplicates.
std::string TestName(const fs::path& roll) {
    std::string name = roll.stem().string();
    for (char& c : name) {
        // The cast matters for non-ASCII file names: isalnum is undefined for a negative char.
        if (!std::isalnum(static_cast<unsigned char>(c))) {
            c = '_';
        }
    }
    return name;
}

// The numbered notes of one step, read the way the players read them: from key 1 up to the first
// absent key.
std::vector<int> StepCodes(SongRoll& roll, int step) {
    std::vector<int> codes;
    roll.ReadStepNotes(
        step, [] { return true; }, [&](int, int code) { codes.push_back(code); });
    return codes;
}

// True when some note key above `after` is present: a gap in the numbering hides it.
bool HasHiddenNoteKey(SongRoll& roll, int step, int after) {
    // `after` is the count of notes already read, which is also the last key read. With keys 1, 2
    // and 4 present, two notes are read, the probe starts at key 3 and finds key 4.
    for (int k = after + 1; k <= after + kProbeBeyond; ++k) {
        if (roll.StepNoteCode(step, k) != -1) {
            return true;
        }
    }
    return false;
}

// Compares by NoteOfCode and not by the raw code, so a numbered note matches the melody even where
// its code is not the plain note.
bool Contains(const std::vector<int>& codes, int note) {
    return std::any_of(codes.begin(), codes.end(),
                       [note](int code) { return NoteOfCode(code) == note; });
}

// Each shipped roll is run through every TEST_P below. GetParam can be used in the member
// initializers because gtest sets the parameter before it builds the fixture. The store comes
// first because the roll is built on it.
class ShippedRoll : public ::testing::TestWithParam<fs::path> {
  protected:
    ProfileStore store_;
    SongRoll roll_{store_, GetParam()};

    // A text read with room to spare, so that an over-long value shows its full length.
    std::string RawText(const std::string& section, const std::string& key) {
        return store_.ReadString(GetParam(), section, key, "<absent>", kLongText);
    }
};

TEST_P(ShippedRoll, HeaderIsComplete) {
    for (const char* key : {"Title", "Lines", "Tempo", "Length", "Intro", "Key"}) {
        // The default "<absent>" tells a missing key from one that is present but empty.
        EXPECT_NE(RawText("0", key), "<absent>") << "header key " << key;
    }
    const std::string title = RawText("0", "Title");
    EXPECT_FALSE(title.empty());
    EXPECT_LE(title.size(), 35u) << title;
    // The reader's title must equal the raw text, which it would not if the reader cut it short.
    EXPECT_EQ(roll_.SongTitle(), title);
    const std::string key = RawText("0", "Key");
    EXPECT_FALSE(key.empty());
    EXPECT_LE(key.size(), 7u) << key;
    EXPECT_GE(roll_.SongLines(), 1);
    EXPECT_GE(roll_.SongLength(), 1);
    EXPECT_GE(roll_.SongIntroStep(), 1);
    // Strictly less, so that at least one step is left after the intro for the melody to start on.
    EXPECT_LT(roll_.SongIntroStep(), roll_.SongLength());
}

TEST_P(ShippedRoll, TempoIsSingableAndSongLastsOneToThreeMinutes) {
    const long long tempo = roll_.SongTempo();
    EXPECT_GE(tempo, 60);
    EXPECT_LE(tempo, 1000);
    // The tempo is the milliseconds one step lasts: 200 ms over 600 steps makes 120,000 ms, two
    // minutes.
    const long long milliseconds = tempo * roll_.SongLength();
    EXPECT_GE(milliseconds, 60'000);
    EXPECT_LE(milliseconds, 180'000);
}

TEST_P(ShippedRoll, WordsLinesFitTheirCapacity) {
    const int lines = roll_.SongLines();
    int sung = 0;
    for (int line = 0; line <= lines; ++line) {
        const std::string text = RawText("Words", std::to_string(line));
        ASSERT_NE(text, "<absent>") << "Words line " << line;
        EXPECT_LE(text.size(), 63u) << "Words line " << line << ": " << text;
        EXPECT_EQ(roll_.WordsLine(line), text);
        sung += text.empty() ? 0 : 1;
    }
    EXPECT_GE(sung, 4);
}

TEST_P(ShippedRoll, EveryNoteIsOnTheKeyboardAndNumberedWithoutGaps) {
    const int length = roll_.SongLength();
    int noteSteps = 0;
    for (int step = 1; step <= length; ++step) {
        const std::vector<int> codes = StepCodes(roll_, step);
        // Reading stops at the first absent key, so the number of codes tells where to look for
        // keys the players would pass over.
        EXPECT_FALSE(HasHiddenNoteKey(roll_, step, static_cast<int>(codes.size())))
            << "step " << step << " has a gap in its note keys";
        for (int code : codes) {
            EXPECT_GT(code, 0) << "step " << step;
            EXPECT_GE(NoteOfCode(code), kLowestKey) << "step " << step << " code " << code;
            EXPECT_LE(NoteOfCode(code), kHighestKey) << "step " << step << " code " << code;
        }
        noteSteps += codes.empty() ? 0 : 1;
    }
    // More than a quarter of the steps must start notes: with 200 steps, at least 51.
    EXPECT_GT(noteSteps, length / 4);
}

TEST_P(ShippedRoll, MelodyIsPlainNotesAmongTheStepsNotesAndStartsAfterTheIntro) {
    const int length = roll_.SongLength();
    // Steps count from 1, so 0 can stand for no melody found yet.
    int first = 0;
    for (int step = 1; step <= length; ++step) {
        const int melody = roll_.StepMelodyCode(step);
        if (melody == -1) {
            continue;
        }
        if (first == 0) {
            first = step;
        }
        // Below 100 so that the next melody note switches it off.
        EXPECT_GT(melody, 0) << "step " << step;
        EXPECT_LT(melody, 100) << "step " << step;
        EXPECT_GE(melody, kLowestKey) << "step " << step;
        EXPECT_LE(melody, kHighestKey) << "step " << step;
        // Among the numbered notes, so that the key it lights goes dark again on the next tick.
        EXPECT_TRUE(Contains(StepCodes(roll_, step), melody)) << "step " << step;
    }
    ASSERT_NE(first, 0) << "no melody";
    // With an intro step of 16, the first melody note must be at step 17 exactly.
    EXPECT_EQ(first, roll_.SongIntroStep() + 1);
}

TEST_P(ShippedRoll, EveryLitLineHasWordsAndTheLinesAreLitInOrder) {
    const int length = roll_.SongLength();
    const int lines = roll_.SongLines();
    std::vector<int> lit;
    for (int step = 1; step <= length; ++step) {
        const int line = roll_.StepLyricLine(step);
        if (line == -1) {
            continue;
        }
        EXPECT_GE(line, 0) << "step " << step;
        EXPECT_LE(line, lines) << "step " << step;
        EXPECT_FALSE(roll_.WordsLine(line).empty()) << "step " << step << " lights line " << line;
        lit.push_back(line);
    }
    // A line may be lit again by a later step: 1, 1, 2 passes, while 2, 1 fails.
    EXPECT_TRUE(std::is_sorted(lit.begin(), lit.end()));
    for (int line = 0; line <= lines; ++line) {
        if (!roll_.WordsLine(line).empty()) {
            EXPECT_TRUE(std::find(lit.begin(), lit.end(), line) != lit.end())
                << "line " << line << " is never lit";
        }
    }
}

TEST_P(ShippedRoll, VolumeStartsTheSongAndEveryChangeIsAVelocity) {
    // Volume 0 is required, since an absent value reads as -1 and fails the lower bound. Later
    // steps may leave theirs out.
    const int first = roll_.StepVolume(0);
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 127);
    for (int step = 1; step <= roll_.SongLength(); ++step) {
        const int velocity = roll_.StepVolume(step);
        if (velocity != -1) {
            EXPECT_GE(velocity, 1) << "Volume " << step;
            EXPECT_LE(velocity, 127) << "Volume " << step;
        }
    }
}

TEST_P(ShippedRoll, NothingLiesAfterTheLastStep) {
    const int length = roll_.SongLength();
    for (int step = length + 1; step <= length + kProbeBeyond; ++step) {
        // Probing key 1 is enough for the notes: the players stop at the first absent key, so a
        // step without key 1 plays none.
        EXPECT_EQ(roll_.StepNoteCode(step, 1), -1) << "step " << step;
        EXPECT_EQ(roll_.StepMelodyCode(step), -1) << "step " << step;
        EXPECT_EQ(roll_.StepLyricLine(step), -1) << "step " << step;
        EXPECT_EQ(roll_.StepVolume(step), -1) << "Volume " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Assets, ShippedRoll, ::testing::ValuesIn(ShippedRolls()),
                         [](const auto& info) { return TestName(info.param); });
// If no rolls are found, the suite has no instances, which gtest would report as a failure of its
// own. This line permits it, and AtLeastThreeSongsShip fails in its place.
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(ShippedRoll);

TEST(ShippedRolls, AtLeastThreeSongsShip) {
    EXPECT_GE(ShippedRolls().size(), 3u);
}

TEST(ShippedRolls, TitlesDiffer) {
    ProfileStore store;
    std::vector<std::string> titles;
    for (const fs::path& path : ShippedRolls()) {
        titles.push_back(SongRoll(store, path).SongTitle());
    }
    // Sorting brings equal titles side by side, where adjacent_find can see them.
    std::sort(titles.begin(), titles.end());
    EXPECT_EQ(std::adjacent_find(titles.begin(), titles.end()), titles.end());
}

class IntroRoll : public ::testing::Test {
  protected:
    fs::path path_ = AssetsDir() / "Intro";
    ProfileStore store_;
    SongRoll roll_{store_, path_};
};

TEST_F(IntroRoll, IsThere) {
    EXPECT_TRUE(fs::is_regular_file(path_)) << path_;
}

// The codes are compared as they are, without NoteOfCode, so a long code such as 160 fails the
// upper bound even though its note is on the keyboard.
TEST_F(IntroRoll, StartsAtOnceAndEveryNoteIsAPlainNoteOnTheKeyboard) {
    EXPECT_FALSE(StepCodes(roll_, 1).empty()) << "step 1 starts no notes";
    int notes = 0;
    for (int step = 1; step <= kIntroSteps; ++step) {
        const std::vector<int> codes = StepCodes(roll_, step);
        EXPECT_FALSE(HasHiddenNoteKey(roll_, step, static_cast<int>(codes.size())))
            << "step " << step << " has a gap in its note keys";
        for (int code : codes) {
            // Below 100: the intro switches such a note off when the next step with notes starts.
            EXPECT_GE(code, kLowestKey) << "step " << step;
            EXPECT_LE(code, kHighestKey) << "step " << step;
        }
        notes += static_cast<int>(codes.size());
    }
    // On average at least one note a step over the loop. Steps without notes are allowed as long
    // as fuller ones make up for them.
    EXPECT_GE(notes, kIntroSteps);
}

TEST_F(IntroRoll, NothingLiesAfterTheLoop) {
    for (int step = kIntroSteps + 1; step <= kIntroSteps + kProbeBeyond; ++step) {
        EXPECT_EQ(roll_.StepNoteCode(step, 1), -1) << "step " << step;
    }
}

}  // namespace
}  // namespace rollavox
