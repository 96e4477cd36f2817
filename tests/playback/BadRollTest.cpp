#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "playback/SequencerFixture.h"
#include "profile/AtomicFile.h"
#include "sound/KeyTables.h"
#include "support/JunkBytes.h"

namespace rollavox {
namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;
using ToneKind = RecordingToneOut::Kind;

// Plays rolls that no roll editor writes and checks that each song still ends soundly.
class BadRoll : public testing::SequencerFixture {
  protected:
    // The notes whose last message was a note-on: what an instrument would still be playing.
    std::set<int> Sounding() const {
        std::set<int> sounding;
        for (const auto& event : backend.events()) {
            if (event.kind != RecordingMidiBackend::Kind::Short) {
                continue;
            }
            const int kind = event.bytes[0] & 0xF0;
            if (kind == 0x90) {
                sounding.insert(event.bytes[1]);
            } else if (kind == 0x80) {
                sounding.erase(event.bytes[1]);
            }
        }
        return sounding;
    }
    // The notes started over MIDI or, on the speaker, as tones.
    std::set<int> NotesStarted() const {
        std::set<int> notes;
        for (const auto& event : backend.events()) {
            if (event.kind == RecordingMidiBackend::Kind::Short &&
                (event.bytes[0] & 0xF0) == 0x90) {
                notes.insert(event.bytes[1]);
            }
        }
        for (const auto& call : tone.calls()) {
            for (int note = kLowestKeyNote; call.kind == ToneKind::Play && note <= kHighestKeyNote;
                 ++note) {
                if (static_cast<float>(NoteToFrequency(note)) == call.frequencyHz) {
                    notes.insert(note);
                }
            }
        }
        return notes;
    }
    bool ToneIsSilent() const {
        return tone.calls().empty() || tone.calls().back().kind == ToneKind::Stop;
    }
    // The end of a song as the user sees it: the timer off, the idle text, back at the start.
    void ExpectEnded() const {
        EXPECT_EQ(labels.shown, EnabledLabels(TransportSituation::Idle));
        EXPECT_FALSE(player.runningMode().has_value());
        EXPECT_TRUE(lyrics.idle);
        EXPECT_EQ(state.currentStep, 0);
    }
};

// A way a song plays: a mode, over MIDI or on the speaker.
struct PlayWay {
    StepMode mode;
    bool speaker;
    const char* name;
};

constexpr PlayWay kAccompaniment{StepMode::Accompaniment, false, "Accompaniment"};
constexpr PlayWay kMelody{StepMode::Melody, false, "Melody"};
constexpr PlayWay kSpeakerAccompaniment{StepMode::Accompaniment, true, "SpeakerAccompaniment"};
constexpr PlayWay kSpeakerMelody{StepMode::Melody, true, "SpeakerMelody"};
constexpr PlayWay kEveryWay[] = {kAccompaniment, kMelody, kSpeakerAccompaniment, kSpeakerMelody};

class BadRollPlayed : public BadRoll {
  protected:
    void Start(PlayWay way) {
        state.pcSpeakerMode = way.speaker;
        BadRoll::Start(way.mode);
    }
};

std::string BinaryJunk() {
    return testing::JunkBytes(64 * 1024);
}

struct UnreadableCase {
    const char* name;
    std::string (*bytes)();
    PlayWay way;
};

class UnreadableRoll : public BadRollPlayed,
                       public ::testing::WithParamInterface<UnreadableCase> {};

// Nothing in such a file is a header or a step: the defaults apply, and without "Length" the
// first tick ends the song.
TEST_P(UnreadableRoll, OpensWithTheDefaultsAndEndsOnTheFirstTick) {
    OpenRoll(GetParam().bytes());
    EXPECT_EQ(roll.SongTitle(), "Untitled");
    EXPECT_EQ(roll.SongLength(), -1);
    EXPECT_EQ(player.intervalMs(), StepClock::kMinIntervalMs);
    Start(GetParam().way);
    RunUntil(1000);
    ExpectEnded();
    EXPECT_TRUE(NotesStarted().empty());
    EXPECT_TRUE(ToneIsSilent());
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableRoll,
    ::testing::Values(UnreadableCase{"Empty", [] { return std::string(); }, kAccompaniment},
                      UnreadableCase{"EmptyMelody", [] { return std::string(); }, kMelody},
                      UnreadableCase{"Junk", BinaryJunk, kAccompaniment},
                      UnreadableCase{"JunkMelody", BinaryJunk, kMelody},
                      UnreadableCase{"JunkSpeaker", BinaryJunk, kSpeakerAccompaniment},
                      UnreadableCase{"JunkSpeakerMelody", BinaryJunk, kSpeakerMelody}),
    [](const auto& info) { return std::string(info.param.name); });

struct CodeCase {
    const char* name;
    std::string step;  // the body of section "1"
    Strings notes;
};

class OutlandishCodes : public BadRoll, public ::testing::WithParamInterface<CodeCase> {};

// Every started note is switched off in the end, however long its code says it lasts.
TEST_P(OutlandishCodes, PlayWhatTheirFieldHoldsAndLeaveNothingSounding) {
    OpenRoll("[0]\nTempo=100\nLength=1\n[1]\n" + GetParam().step);
    Start(StepMode::Accompaniment);
    RunUntil(40000);
    EXPECT_EQ(Notes(), GetParam().notes);
    ExpectEnded();
    EXPECT_TRUE(Sounding().empty());
}

const Strings kNote60 = {"100 on 60", "200 off 60"};
const std::string kLongLine(100'000, 'x');

INSTANTIATE_TEST_SUITE_P(
    Codes, OutlandishCodes,
    ::testing::Values(
        CodeCase{"NegativeIsSkipped", "1=-300\n2=60\n", kNote60},
        CodeCase{"LowestIsSkipped", "1=-32768\n2=60\n", kNote60},
        CodeCase{"LargestIsNote67ForAllItsSteps", "1=32767\n", {"100 on 67", "32900 off 67"}},
        CodeCase{"BeyondSixteenBitsEndsTheList", "1=60\n2=99999\n3=62\n", kNote60},
        CodeCase{"JustBeyondSixteenBitsEndsTheList", "1=60\n2=32768\n3=62\n", kNote60},
        CodeCase{
            "HundredThousandDigitsEndTheList", "1=" + std::string(100'000, '6') + "\n2=60\n", {}},
        CodeCase{"DigitsBeforeAHundredThousandLettersCount", "1=60" + kLongLine + "\n", kNote60},
        CodeCase{"HundredThousandLettersAreNoNote", "1=" + kLongLine + "\n2=60\n", kNote60},
        CodeCase{"KeyOfAHundredThousandDigitsIsNoKey", std::string(100'000, '1') + "=70\n1=60\n",
                 kNote60}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BadRoll, MelodyCodesOutsideTheNotesHangNothing) {
    OpenRoll("[0]\nTempo=100\nLength=3\n[1]\nM=-300\n[2]\nM=32767\n[3]\nM=99999\n");
    Start(StepMode::Melody);
    RunUntil(1000);
    EXPECT_EQ(NotesStarted(), (std::set<int>{67}));
    ExpectEnded();
    EXPECT_TRUE(Sounding().empty());  // 32767 is not ended by the melody, only by the end
    EXPECT_EQ(keys.lit, (std::set<int>{67}));
}

// Step numbers are counted, never parsed from section names, so no name can pose as a step.
TEST_F(BadRoll, OnlyStepsOneToLengthPlay) {
    OpenRoll(
        "[0]\nTempo=100\nLength=2\n[-5]\n1=40\n[99999999999]\n1=41\n[4294967297]\n1=42\n"
        "[65537]\n1=43\n[01]\n1=44\n[1]\n1=60\n[2]\n1=62\n[3]\n1=64\n");
    Start(StepMode::Accompaniment);
    RunUntil(1000);
    EXPECT_EQ(Notes(), (Strings{"100 on 60", "200 off 60", "200 on 62", "300 off 62"}));
}

struct HeaderCase {
    const char* name;
    const char* header;
    int intervalMs;
    int stepsPlayed;
};

class OutlandishHeader : public BadRoll, public ::testing::WithParamInterface<HeaderCase> {};

// A step interval is held to what a timer can run at; a "Length" below 1 ends the song on the
// first tick, after one step, as an absent one does.
TEST_P(OutlandishHeader, PlaysItsStepsAtAHeldIntervalAndEnds) {
    const HeaderCase& c = GetParam();
    OpenRoll(std::string("[0]\n") + c.header + "\n[1]\n1=61\n[2]\n1=62\n[3]\n1=63\n");
    EXPECT_EQ(player.intervalMs(), c.intervalMs);
    Start(StepMode::Accompaniment);
    RunUntil(10LL * c.intervalMs);
    ExpectEnded();
    Strings ons;
    for (int step = 1; step <= c.stepsPlayed; ++step) {
        ons.push_back(std::to_string(step * c.intervalMs) + " on " + std::to_string(60 + step));
    }
    Strings played = Notes();
    std::erase_if(played,
                  [](const std::string& note) { return note.find(" on ") == std::string::npos; });
    EXPECT_EQ(played, ons);
    EXPECT_TRUE(Sounding().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Headers, OutlandishHeader,
    ::testing::Values(HeaderCase{"LengthZero", "Tempo=100\nLength=0", 100, 1},
                      HeaderCase{"NegativeLength", "Tempo=100\nLength=-5", 100, 1},
                      HeaderCase{"LowestLength", "Tempo=100\nLength=-32768", 100, 1},
                      HeaderCase{"LengthBeyondSixteenBits", "Tempo=100\nLength=99999", 100, 1},
                      HeaderCase{"TempoZero", "Tempo=0\nLength=2", 1, 2},
                      HeaderCase{"NegativeTempo", "Tempo=-250\nLength=2", 1, 2},
                      HeaderCase{"LowestTempo", "Tempo=-2147483648\nLength=2", 1, 2},
                      HeaderCase{"LongestTempo", "Tempo=2147483647\nLength=2", 65535, 2},
                      HeaderCase{"TempoBeyondThirtyTwoBits", "Tempo=99999999999\nLength=2", 1, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Step numbers and the step after the last are computed without wrapping at 16 bits.
TEST_F(BadRoll, TheLongestSongPlaysEveryStepAndItsLastEndsIt) {
    OpenRoll(
        "[0]\nTempo=1\nLength=32767\n[1]\n1=60\n[16384]\n1=62\n[32767]\n1=64\n[32768]\n1=66\n"
        "[-32768]\n1=68\n");
    Start(StepMode::Accompaniment);
    RunUntil(32766);
    EXPECT_EQ(state.currentStep, 32766);
    EXPECT_FALSE(SongEnded());
    RunUntil(32767);
    ExpectEnded();
    RunUntil(40000);
    EXPECT_EQ(Notes(), (Strings{"1 on 60", "16384 off 60", "16384 on 62", "32767 off 62",
                                "32767 on 64", "32768 off 64"}));
}

TEST_F(BadRoll, MelodyFromTheLastStepPlaysItAndEnds) {
    OpenRoll("[0]\nTempo=100\nLength=32767\n[32767]\nM=64\n");
    state.currentStep = 32766;  // where MELODY starts with "Intro" 32766
    Start(StepMode::Melody);
    RunUntil(1000);
    EXPECT_EQ(NotesStarted(), (std::set<int>{64}));
    ExpectEnded();
    EXPECT_TRUE(Sounding().empty());
}

// Each read finds its own key among a hundred thousand, the first of two equal keys winning.
TEST_F(BadRoll, AStepOfAHundredThousandNotesPlaysAndDarkensThemAll) {
    constexpr int kNotes = 100'000;
    std::string text = "[0]\nTempo=100\nLength=2\n[1]\n";
    for (int k = 1; k <= kNotes; ++k) {
        text += std::to_string(k) + "=" + std::to_string(29 + k % 60) + "\n";
    }
    text += "1=99\n[2]\nL=0\n";
    OpenRoll(text);
    Start(StepMode::Accompaniment);
    RunUntil(150);
    const Strings notes = Notes();
    EXPECT_EQ(notes.size(), static_cast<std::size_t>(kNotes));
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "100 on 29"), kNotes / 60);
    EXPECT_EQ(std::count(notes.begin(), notes.end(), "100 on 99"), 0);
    EXPECT_EQ(keys.lit.size(), 60u);
    RunUntil(1000);
    EXPECT_TRUE(keys.lit.empty());
    ExpectEnded();
    EXPECT_TRUE(Sounding().empty());
}

// A roll of the given size, most of it long lines, with its steps at the very end.
std::string BigRoll(std::size_t bytes) {
    const std::string steps = "[1]\n1=60\n[2]\n1=62\n[3]\n1=64\n";
    std::string text = "[0]\nTitle=Big Song\nLines=1\nTempo=100\nLength=3\n[Words]\n0=" +
                       std::string(100'000, 'w') + "\n1=last line\n[Padding]\n";
    for (int i = 0; text.size() + steps.size() + 200 < bytes; ++i) {
        text += std::to_string(i) + "=" + std::string(90, 'p') + "\n";
    }
    // A comment line makes up the exact size.
    text += ";" + std::string(bytes - text.size() - steps.size() - 2, 'p') + "\n";
    return text + steps;
}

TEST_F(BadRoll, TheLargestReadableRollReadsRightFromOneParsedCopy) {
    const std::string text = BigRoll(kMaxProfileFileBytes);
    ASSERT_EQ(text.size(), kMaxProfileFileBytes);
    OpenRoll(text);
    EXPECT_EQ(roll.SongTitle(), "Big Song");
    EXPECT_EQ(roll.WordsLine(0), std::string(63, 'w'));
    EXPECT_EQ(roll.WordsLine(1), "last line");
    Start(StepMode::Accompaniment);
    RunUntil(1000);
    EXPECT_EQ(Notes(), (Strings{"100 on 60", "200 off 60", "200 on 62", "300 off 62", "300 on 64",
                                "400 off 64"}));
    ExpectEnded();

    // Changed in place with its size and time kept, the file looks untouched: the reads still
    // give the parsed copy, so they did not parse the file again.
    const fs::path file = roll.songPath();
    const auto modified = fs::last_write_time(file);
    {
        std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
        out.seekp(static_cast<std::streamoff>(text.rfind("1=64")));
        out.write("1=65", 4);
    }
    fs::last_write_time(file, modified);
    EXPECT_EQ(roll.StepNoteCode(3, 1), 64);
    fs::last_write_time(file, modified + std::chrono::seconds(1));
    EXPECT_EQ(roll.StepNoteCode(3, 1), 65);
}

class DeletedRoll : public BadRollPlayed, public ::testing::WithParamInterface<PlayWay> {};

// The file's absence reads as an empty roll: the next tick ends the song, and what the roll
// started is switched off as that mode's end of a song does.
TEST_P(DeletedRoll, EndsOnTheNextTickAndLeavesNothingSounding) {
    OpenRoll("[0]\nTempo=100\nLength=50\n[1]\n1=460\nM=160\n[2]\n1=62\nM=62\n");
    Start(GetParam());
    RunUntil(150);
    ASSERT_EQ(NotesStarted(), (std::set<int>{60}));
    fs::remove(roll.songPath());
    RunUntil(250);
    ExpectEnded();
    RunUntil(2000);
    EXPECT_EQ(NotesStarted(), (std::set<int>{60}));
    EXPECT_TRUE(Sounding().empty());
    EXPECT_TRUE(ToneIsSilent());
}

INSTANTIATE_TEST_SUITE_P(Modes, DeletedRoll, ::testing::ValuesIn(kEveryWay),
                         [](const auto& info) { return std::string(info.param.name); });

struct OversizedCase {
    const char* name;
    std::size_t bytes;
};

class OversizedRoll : public BadRoll, public ::testing::WithParamInterface<OversizedCase> {};

// A file larger than any roll can be is not read at all: it opens as an empty roll at once,
// rather than holding the program and its memory while it is parsed, and ends on the first
// tick.
TEST_P(OversizedRoll, PlaysAsAnEmptyRoll) {
    OpenRoll(BigRoll(GetParam().bytes));
    EXPECT_EQ(roll.SongTitle(), "Untitled");
    EXPECT_EQ(roll.SongLength(), -1);
    Start(StepMode::Accompaniment);
    RunUntil(1000);
    ExpectEnded();
    EXPECT_TRUE(NotesStarted().empty());
}

INSTANTIATE_TEST_SUITE_P(Sizes, OversizedRoll,
                         ::testing::Values(OversizedCase{"JustPastTheLimit",
                                                         kMaxProfileFileBytes + 1},
                                           OversizedCase{"SixtyMegabytes", 60'000'000}),
                         [](const auto& info) { return std::string(info.param.name); });

// Past the size a profile file may have, the roll reads as absent, as if it had been deleted.
TEST_F(BadRoll, ARollGrownPastTheReadableSizeEndsOnTheNextTick) {
    OpenRoll("[0]\nTempo=100\nLength=50\n[1]\n1=460\n[2]\n1=62\n");
    Start(StepMode::Accompaniment);
    RunUntil(150);
    fs::resize_file(roll.songPath(), kMaxProfileFileBytes + 1);  // sparse: no disk is used
    RunUntil(250);
    ExpectEnded();
    RunUntil(2000);
    EXPECT_EQ(Notes(), (Strings{"100 on 60", "600 off 60"}));
}

struct ReplaceCase {
    PlayWay way;
    bool inPlace;  // rewritten through the same file rather than renamed over it
};

class ReplacedRoll : public BadRollPlayed, public ::testing::WithParamInterface<ReplaceCase> {};

// From the replacement on, every read gives the new file: its notes play, its own step 1
// names the keys that go dark, and its "Length" ends the song.
TEST_P(ReplacedRoll, PlaysOnFromTheNewFileAndEndsSoundly) {
    OpenRoll("[0]\nTempo=100\nLength=50\n[1]\n1=360\nM=60\n[2]\n1=62\nM=62\n[3]\n1=64\nM=64\n");
    Start(GetParam().way);
    RunUntil(150);
    const std::string replacement =
        "[0]\nTempo=100\nLength=3\n[1]\n1=360\nM=60\n[2]\n1=70\nM=70\n[3]\n1=72\nM=72\n";
    if (GetParam().inPlace) {
        folder.Write("song.rvx", replacement);
    } else {
        fs::rename(folder.Write("new.rvx", replacement), roll.songPath());
    }
    RunUntil(300);
    ExpectEnded();
    RunUntil(2000);
    EXPECT_EQ(NotesStarted(), (std::set<int>{60, 70, 72}));
    EXPECT_EQ(keys.lit, (std::set<int>{72}));  // the last step's keys stay lit, as at every end
    EXPECT_TRUE(Sounding().empty());
    EXPECT_TRUE(ToneIsSilent());
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ReplacedRoll,
    ::testing::Values(ReplaceCase{kAccompaniment, false}, ReplaceCase{kAccompaniment, true},
                      ReplaceCase{kMelody, false}, ReplaceCase{kSpeakerAccompaniment, false},
                      ReplaceCase{kSpeakerMelody, false}),
    [](const auto& info) {
        return std::string(info.param.way.name) + (info.param.inPlace ? "InPlace" : "Renamed");
    });

}  // namespace
}  // namespace rollavox
