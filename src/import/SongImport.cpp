/*
 * Converts a MIDI file into roll text and a summary, and wraps that in reading and writing files.
 * ConvertMidiFile collects the notes, chooses a step length and lays a grid; words, melody and
 * notes are then all placed through that one grid, so their step numbers agree. The result gathers
 * in a RollContent, which is turned into text only once its lines, length, intro and title are
 * set. Failures come back as an ImportFailure with a sentence for the user, and ImportSong writes
 * the target only after the conversion has succeeded.
 */
#include "import/SongImport.h"

#include <algorithm>
#include <system_error>

#include "import/MelodyChoice.h"
#include "import/RollSteps.h"
#include "import/RollText.h"
#include "import/SongFacts.h"
#include "import/SongNotes.h"
#include "import/SongWords.h"
#include "import/StepGrid.h"
#include "import/TempoMap.h"
#include "import/WordsSource.h"
#include "profile/AtomicFile.h"
#include "profile/TextEncoding.h"

namespace rollavox {
namespace {

constexpr int kLargestLineNumber = 32767;

const char* const kNoNotes = "The MIDI file holds no notes to play.";
const char* const kTooLong = "The song is too long for a roll.";

std::string Plural(int count, std::string_view one, std::string_view many) {
    return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

// The ticks at which the melody starts again after a rest of an eighth note or more.
std::vector<std::uint64_t> MelodyRests(const std::vector<SongNote>& notes,
                                       const std::vector<bool>& isMelody, const TempoMap& tempo) {
    std::vector<std::uint64_t> rests;
    // The latest end among the melody notes so far, not that of the last one: a long note held
    // under short ones leaves no rest.
    std::optional<double> soundsUntil;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // Needs an isMelody entry for each note, at the same index.
        if (!isMelody[i]) {
            continue;
        }
        const SongNote& note = notes[i];
        const double eighth = tempo.QuarterMilliseconds(note.startTick) / 2;
        // The eighth is measured at the tempo of the new note. With quarters of 500 ms and a
        // melody silent since 1000 ms, a start at 1250 ms counts as a rest and one at 1200 ms does
        // not. The first melody note has nothing before it and adds no tick.
        if (soundsUntil && note.startMs - *soundsUntil >= eighth) {
            rests.push_back(note.startTick);
        }
        soundsUntil = std::max(soundsUntil.value_or(note.endMs), note.endMs);
    }
    return rests;
}

// A count of zero gives no remark, so the list is empty when the notes went in unchanged.
std::vector<std::string> NoteRemarks(const PlacedNotes& placed) {
    std::vector<std::string> remarks;
    if (placed.moved > 0) {
        remarks.push_back(Plural(placed.moved, "note", "notes") +
                          " outside the roll's range were moved by octaves.");
    }
    if (placed.left > 0) {
        remarks.push_back(Plural(placed.left, "note", "notes") +
                          " of crowded chords were left out.");
    }
    if (placed.shortened > 0) {
        remarks.push_back(Plural(placed.shortened, "note", "notes") +
                          " longer than a roll holds were shortened.");
    }
    return remarks;
}

}  // namespace

std::variant<ImportedRoll, ImportFailure> ConvertMidiFile(const MidiFile& file,
                                                          std::string_view stem) {
    const TempoMap tempo(file);
    const std::vector<SongNote> notes = CollectNotes(file, tempo);
    if (notes.empty()) {
        return ImportFailure{kNoNotes};
    }
    // CollectNotes sorts by start, so the front note is the earliest, and the check above makes
    // sure there is one.
    const double quarterMs = tempo.QuarterMilliseconds(notes.front().startTick);
    std::vector<double> onsets;
    std::vector<double> placesInMusic;
    double endMs = 0;
    for (const auto& note : notes) {
        onsets.push_back(note.startMs);
        placesInMusic.push_back(tempo.SteadyMilliseconds(note.startTick, quarterMs));
        // The note that starts last need not be the one that ends last, so the end is a maximum
        // over them all.
        endMs = std::max(endMs, note.endMs);
    }
    const std::optional<double> stepMs = ChooseStepLength(placesInMusic, endMs, quarterMs);
    if (!stepMs) {
        return ImportFailure{kTooLong};
    }
    const StepGrid grid = LayGrid(*stepMs, onsets);

    const WordsSource wordsSource = FindWords(file);
    const SongWordsText words = ReadSongWords(wordsSource.events);
    MelodyHint hint{wordsSource.track, {}};
    for (const auto& syllable : words.syllables) {
        // One step for each syllable, in the same order; the intro below reads the first of them.
        hint.syllableSteps.push_back(grid.StepAt(tempo.Milliseconds(syllable.tick)));
    }
    const std::vector<std::string> trackNames = TrackNames(file);
    const MelodyChoice melody = ChooseMelody(notes, grid, hint, trackNames);
    const PlacedNotes placed = PlaceNotes(notes, melody.isMelody, grid);

    RollContent roll;
    roll.stepMs = grid.StepMs();
    roll.steps = placed.steps;
    roll.volume = placed.volume;
    roll.length = placed.length;
    roll.key = KeyName(file);

    // The sung lines go to lines 1, 3, 5, ... with line 0 and those between empty: each lit line
    // scrolls the box by two, so the lit line keeps its place, and PLAY lights line 1 at once.
    const std::vector<WordsLine> lines =
        BreakIntoLines(words, MelodyRests(notes, melody.isMelody, tempo));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Line i gets number 2 * i + 1, so 16384 lines still fit: the last has i = 16383 and
        // number 32767.
        const int number = static_cast<int>(2 * i + 1);
        if (number > kLargestLineNumber) {
            return ImportFailure{kTooLong};
        }
        // Growing the list to number + 1 also creates the empty line before this one.
        roll.words.resize(static_cast<std::size_t>(number) + 1);
        roll.words[static_cast<std::size_t>(number)] =
            RollLineText(lines[i].text, kLongestWordsLine);
        const int step = grid.StepAt(tempo.Milliseconds(lines[i].tick));
        // The index operator adds a step when no note starts there, which then holds only the
        // line. Where two lines fall on one step, the later one replaces the earlier.
        roll.steps[step].line = number;
        roll.length = std::max(roll.length, step);
    }
    // Checked only now because a line lit after the last note has lengthened the roll.
    if (roll.length > kMaxRollSteps) {
        return ImportFailure{kTooLong};
    }

    // The first syllable decides, else the first step with a melody note, else step 1. The intro
    // is the number of steps before it: a first syllable on step 17 gives 16.
    int firstSung = 0;
    if (!words.syllables.empty()) {
        firstSung = hint.syllableSteps.front();
    } else {
        const auto firstMelody = std::find_if(roll.steps.begin(), roll.steps.end(),
                                              [](const auto& step) { return step.second.melody; });
        firstSung = firstMelody != roll.steps.end() ? firstMelody->first : 1;
    }
    roll.intro = std::max(firstSung - 1, 0);

    // Candidates in order of preference. Each is tested after trimming, so a title of nothing but
    // spaces gives way to the next.
    for (const std::string& title :
         {words.title.value_or(""), trackNames.empty() ? std::string() : trackNames.front(),
          std::string(stem)}) {
        roll.title = RollLineText(title, kLongestRollTitle);
        if (!roll.title.empty()) {
            break;
        }
    }

    ImportedRoll imported{RollText(roll), {}};
    // The step limit does not bound the size of the text, so the finished bytes are measured as
    // well.
    if (imported.text.size() > kMaxProfileFileBytes) {
        return ImportFailure{kTooLong};
    }
    ImportSummary& summary = imported.summary;
    // Taken back from the roll's own title, so the user sees it as it was trimmed and cut.
    summary.title = Windows1252ToUtf8(roll.title);
    summary.steps = roll.length;
    summary.stepMs = roll.stepMs;
    // Counts the sung lines, not the empty ones placed between them.
    summary.lines = static_cast<int>(lines.size());
    summary.notes = placed.notes;
    summary.onTimeShare = grid.onTimeShare;
    // The melody's remark comes first, then left-out verses, then changes to the notes;
    // DescribeImport prints them in this order.
    summary.remarks.push_back(melody.remark);
    if (wordsSource.versesLeftOut > 0) {
        summary.remarks.push_back(wordsSource.versesLeftOut == 1
                                      ? "1 more verse was left out."
                                      : std::to_string(wordsSource.versesLeftOut) +
                                            " more verses were left out.");
    }
    for (auto& remark : NoteRemarks(placed)) {
        summary.remarks.push_back(std::move(remark));
    }
    return imported;
}

std::variant<ImportSummary, ImportFailure> ImportSong(const std::filesystem::path& source,
                                                      const std::filesystem::path& target) {
    std::error_code error;
    // Compares the files rather than the spelling of the paths, so another path to the same file
    // is caught too. With the error_code overload a target that does not exist yet gives false
    // instead of an exception, and the import goes on.
    if (std::filesystem::equivalent(source, target, error)) {
        return ImportFailure{"The roll would replace the MIDI file it is made from."};
    }
    const MidiReadResult read = ReadMidiFile(source);
    if (const auto* failure = std::get_if<MidiReadError>(&read)) {
        return ImportFailure{failure->message};
    }
    auto converted = ConvertMidiFile(std::get<MidiFile>(read), source.stem().string());
    if (auto* failure = std::get_if<ImportFailure>(&converted)) {
        return std::move(*failure);
    }
    auto& roll = std::get<ImportedRoll>(converted);
    if (!WriteFileAtomically(target, roll.text)) {
        return ImportFailure{"The roll could not be written to " + target.string() + "."};
    }
    // roll is a reference into converted, so without the move the summary would be copied.
    return std::move(roll.summary);
}

// Builds, for example: Made x: "Title", 320 steps of 125 ms, 24 lines of words. The remarks
// follow, each after a space.
std::string DescribeImport(const ImportSummary& summary, const std::filesystem::path& target) {
    std::string line = "Made " + target.string() + ": \"" + summary.title + "\", " +
                       Plural(summary.steps, "step", "steps") + " of " +
                       std::to_string(summary.stepMs) + " ms, " +
                       (summary.lines == 0 ? std::string("no words")
                                           : Plural(summary.lines, "line", "lines") + " of words") +
                       ".";
    for (const auto& remark : summary.remarks) {
        line += " " + remark;
    }
    return line;
}

}  // namespace rollavox
