/*
 * Checks how played notes become the steps of a roll. Press and release times are rounded to the
 * step grid within a pass, and Place() then lays the passes over each other into steps with codes
 * and a melody note. The Quantizing cases look at one pass through PassNotes(), the Layers tests
 * at several passes through Place(), and the Shape test at the tempo and length that define the
 * grid. PlayPass() gives a pass its needed order: begin, presses and releases by time, end.
 */
#include "songmaker/SongRecording.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rollavox {
namespace {

using std::chrono::milliseconds;
using Notes = std::vector<SteppedNote>;

// 120 beats a minute: a step of 125 ms. One bar, 16 steps, so the song ends at 2000 ms.
const SongShape kOneBar = SongShape::Of(120, 1);
constexpr auto kStepOne = milliseconds(2000);  // after a bar of count-in
constexpr auto kKeys = NoteSource::ComputerKeys;
constexpr auto kMouse = NoteSource::ScreenKeys;
constexpr auto kMidi = NoteSource::MidiInput;

// What the user did, ms from step 1's start: a press (velocity 100) or a release.
struct Played {
    // Negative values fall in the count-in, before step 1.
    long long ms;
    int pitch;
    bool press;
    // Part of a held note's identity: a release ends only the note pressed from the same source.
    NoteSource source = kKeys;
};
Played Down(long long ms, int pitch, NoteSource source = kKeys) {
    return {ms, pitch, true, source};
}
Played Up(long long ms, int pitch, NoteSource source = kKeys) {
    return {ms, pitch, false, source};
}

// Each pass is begun with the same step 1, so the offsets of different passes line up. A key still
// held at endMs is ended there, or at the song's end if that comes first.
void PlayPass(SongRecording& recording, const std::vector<Played>& played, long long endMs) {
    recording.BeginPass(kStepOne);
    for (const Played& p : played) {
        const auto at = kStepOne + milliseconds(p.ms);
        if (p.press) {
            recording.Press(at, p.pitch, 100, p.source);
        } else {
            recording.Release(at, p.pitch, p.source);
        }
    }
    recording.EndPass(kStepOne + milliseconds(endMs));
}

struct QuantizeCase {
    std::string what;
    std::vector<Played> played;
    Notes expected;  // step, length, pitch, velocity
};

class Quantizing : public ::testing::TestWithParam<QuantizeCase> {};

TEST_P(Quantizing, PlacesEachNoteOnItsStepWithItsLength) {
    SongRecording recording(kOneBar);
    // Ending at 2500 ms, 500 ms after the song does, leaves room for cases that press or release a
    // key past the end.
    PlayPass(recording, GetParam().played, 2500);
    EXPECT_EQ(recording.PassNotes(0), GetParam().expected);
}

// A time is divided by 125 and rounded, and step 1 is position 0. So 312 ms is 2.496 and gives
// step 3, while 313 ms is 2.504 and gives step 4. At -62 ms a press still belongs to step 1, at
// -63 ms it is step 0 and dropped, and 1950 ms would be step 17 and is dropped too. The end is
// rounded the same way, with a length of at least one step. Presses 30 ms apart share the first
// one's step; at 35 ms they do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, Quantizing,
    ::testing::Values(
        QuantizeCase{"OnTheStep", {Down(0, 60), Up(250, 60)}, {{1, 2, 60, 100}}},
        QuantizeCase{"HalfAStepEarly", {Down(188, 62), Up(500, 62)}, {{3, 2, 62, 100}}},
        QuantizeCase{"HalfAStepLate", {Down(312, 62), Up(500, 62)}, {{3, 2, 62, 100}}},
        QuantizeCase{"JustOverHalfAStepLate", {Down(313, 62), Up(500, 62)}, {{4, 1, 62, 100}}},
        QuantizeCase{"EarlyForStepOne", {Down(-62, 60), Up(125, 60)}, {{1, 1, 60, 100}}},
        QuantizeCase{"InTheCountIn", {Down(-63, 60), Up(125, 60)}, {}},
        QuantizeCase{"ShortTapIsOneStep", {Down(250, 64), Up(260, 64)}, {{3, 1, 64, 100}}},
        QuantizeCase{"ReleasedJustPastHalfAStep", {Down(0, 64), Up(188, 64)}, {{1, 2, 64, 100}}},
        // 55 ms is step 1, 85 ms alone would be step 2: struck together, they stay together.
        QuantizeCase{"ChordWithin30Ms",
                     {Down(55, 48, kMidi), Down(70, 52, kKeys), Down(85, 55, kMouse),
                      Up(500, 48, kMidi), Up(500, 52, kKeys), Up(500, 55, kMouse)},
                     {{1, 4, 48, 100}, {1, 4, 52, 100}, {1, 4, 55, 100}}},
        QuantizeCase{"NotAChordAfter30Ms",
                     {Down(55, 48), Down(90, 52), Up(500, 48), Up(500, 52)},
                     {{1, 4, 48, 100}, {2, 3, 52, 100}}},
        QuantizeCase{"HeldOverTheEnd", {Down(1750, 67), Up(2400, 67)}, {{15, 2, 67, 100}}},
        QuantizeCase{"NeverReleased", {Down(1500, 67)}, {{13, 4, 67, 100}}},
        QuantizeCase{"AfterTheEnd", {Down(1950, 67), Up(2100, 67)}, {}},
        QuantizeCase{"StruckAgainWhileHeld",
                     {Down(0, 60), Down(250, 60), Up(500, 60)},
                     {{1, 2, 60, 100}, {3, 2, 60, 100}}},
        QuantizeCase{
            "ReleaseOfAKeyNotHeld", {Up(100, 60), Down(250, 60), Up(375, 60)}, {{3, 1, 60, 100}}},
        // The mouse lets go of its own key; the computer key still holds the same note.
        QuantizeCase{
            "SameNoteFromTwoSources",
            {Down(0, 60, kKeys), Down(0, 60, kMouse), Up(125, 60, kMouse), Up(500, 60, kKeys)},
            {{1, 4, 60, 100}, {1, 1, 60, 100}}}),
    [](const auto& info) { return info.param.what; });

// A pass's steps as a roll holds them: codes (100 x (length - 1) + note) and the melody note.
std::vector<std::string> Steps(const PlacedNotes& placed) {
    // Writes a step as "1: 748 164 M67". The codes keep the order Place() gave them, so a
    // comparison also checks that order.
    std::vector<std::string> steps;
    for (const auto& [number, step] : placed.steps) {
        std::string text = std::to_string(number) + ":";
        for (const int code : step.codes) {
            text += " " + std::to_string(code);
        }
        if (step.melody) {
            text += " M" + std::to_string(*step.melody);
        }
        steps.push_back(text);
    }
    return steps;
}

TEST(Layers, ASecondPassIsLaidOverTheFirstAndTheMelodyPassGivesItsTopNotes) {
    SongRecording recording(kOneBar);
    PlayPass(recording, {Down(0, 48), Up(1000, 48), Down(1000, 43), Up(2000, 43)}, 2000);
    // The second pass starts at its own time: its step 1 after its own count-in.
    recording.BeginPass(milliseconds(9000));
    for (const int note : {64, 67}) {
        recording.Press(milliseconds(9000), note, 90, kMidi);
        recording.Release(milliseconds(9250), note, kMidi);
    }
    recording.Press(milliseconds(9260), 65, 90, kMidi);
    recording.Release(milliseconds(9500), 65, kMidi);
    recording.Press(milliseconds(9500), 62, 90, kMidi);
    // Note 62, pressed at 9500 ms, is still held. Ending the pass 125 ms later ends the note after
    // one step, hence the bare code 62.
    recording.EndPass(milliseconds(9625));
    EXPECT_EQ(Steps(recording.Place()),
              (std::vector<std::string>{"1: 748 164 167", "3: 165", "5: 62", "9: 743"}));

    recording.MarkMelody(1);
    EXPECT_EQ(recording.melodyPass(), 1);
    // On step 1 the melody pass has 64 and 67, and the higher one becomes the melody. Step 9 holds
    // a note of the first pass only, so it gets no melody note.
    EXPECT_EQ(
        Steps(recording.Place()),
        (std::vector<std::string>{"1: 748 164 167 M67", "3: 165 M65", "5: 62 M62", "9: 743"}));
}

TEST(Layers, UndoTakesBackTheLastPassAndItsMelodyMark) {
    SongRecording recording(kOneBar);
    PlayPass(recording, {Down(0, 48), Up(250, 48)}, 2000);
    PlayPass(recording, {Down(0, 72), Up(250, 72)}, 2000);
    recording.MarkMelody(1);
    // The mark goes with the pass it pointed to, or it would name a pass that no longer exists.
    recording.Undo();
    EXPECT_EQ(recording.passes(), 1);
    EXPECT_FALSE(recording.melodyPass());
    EXPECT_EQ(Steps(recording.Place()), (std::vector<std::string>{"1: 148"}));

    // A pass still being played is taken back whole; what it heard afterwards is nothing.
    recording.BeginPass(kStepOne);
    recording.Press(kStepOne, 60, 100, kKeys);
    recording.Undo();
    EXPECT_FALSE(recording.recording());
    // The key is let go after its pass was taken back. The release finds no pass to belong to and
    // must not bring one into being.
    recording.Release(kStepOne + milliseconds(100), 60, kKeys);
    EXPECT_EQ(recording.passes(), 1);

    recording.Undo();
    // Undo on an empty recording is allowed and changes nothing.
    recording.Undo();  // nothing left to take back
    EXPECT_EQ(recording.passes(), 0);
    EXPECT_TRUE(recording.Place().steps.empty());
}

TEST(Layers, AStepThatCannotHoldEveryNoteKeepsTheLowestTheHighestAndTheMelody) {
    SongRecording recording(kOneBar);
    // Ten notes at once: more than a step holds.
    std::vector<Played> played;
    // The notes 50, 52 and so on up to 68 have no release, so the end of the pass at 250 ms makes
    // each two steps long. That is why the lookup below adds 100 to the note.
    for (int note = 50; note < 70; note += 2) {
        played.push_back(Down(0, note));
    }
    PlayPass(recording, played, 250);
    PlayPass(recording, {Down(0, 59), Up(250, 59)}, 250);  // the tune, under the top notes
    recording.MarkMelody(1);
    const PlacedNotes placed = recording.Place();
    const RollStep& step = placed.steps.at(1);
    EXPECT_EQ(step.codes.size(), kMostNotesPerStep);
    EXPECT_EQ(step.melody, 59);
    // With the tune there are eleven notes on step 1. Three are left out and counted here, and the
    // other eight fill the step. Note 59 is neither the lowest nor the highest, so only its melody
    // mark secures its place.
    EXPECT_EQ(placed.left, 3);
    const auto has = [&step](int note) {
        return std::find(step.codes.begin(), step.codes.end(), 100 + note) != step.codes.end();
    };
    EXPECT_TRUE(has(50));
    EXPECT_TRUE(has(68));
    EXPECT_TRUE(has(59));
}

// A beat at 120 a minute is 500 ms and a quarter of it 125 ms; at 90 the quarter is 166.7 ms and
// rounds up to 167. Of() brings values out of range to the nearest allowed one instead of refusing
// them, so 0 bars become 1.
TEST(Shape, TheStepIsAQuarterOfABeatInWholeMillisecondsAndTheRangesHold) {
    EXPECT_EQ(SongShape::Of(120, 8).StepMs(), 125);
    EXPECT_EQ(SongShape::Of(100, 8).StepMs(), 150);
    EXPECT_EQ(SongShape::Of(90, 8).StepMs(), 167);  // 166.7
    EXPECT_EQ(SongShape::Of(8, 0).beatsPerMinute, SongShape::kSlowestTempo);
    EXPECT_EQ(SongShape::Of(8, 0).bars, 1);
    EXPECT_EQ(SongShape::Of(999, 99999).Steps(), SongShape::kMostBars * 16);
    // The longest song that Of() allows still has to fit into a roll.
    EXPECT_LE(SongShape::Of(120, 99999).Steps(), kMaxRollSteps);
}

}  // namespace
}  // namespace rollavox
