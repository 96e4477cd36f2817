/*
 * Assembles a roll from the recorded passes, the naming and the sung lines, and derives a file
 * name from the title. MakeRoll copies the placed notes first, then marks on those steps where
 * lines light up, and from the earliest mark works out the intro.
 */
#include "songmaker/MadeSong.h"

#include <algorithm>
#include <string_view>

namespace rollavox {
namespace {

constexpr std::size_t kLongestKeyName = 7;
constexpr std::size_t kLongestStem = 60;

}  // namespace

RollContent MakeRoll(const SongNaming& naming, const SongRecording& recording,
                     const SungLines& words) {
    const SongShape& shape = recording.shape();
    const PlacedNotes placed = recording.Place();
    RollContent roll;
    roll.title = RollLineText(naming.title, kLongestRollTitle);
    if (roll.title.empty()) {
        roll.title = "Untitled";
    }
    roll.stepMs = shape.StepMs();
    roll.length = shape.Steps();
    if (naming.key) {
        const std::string key = RollLineText(*naming.key, kLongestKeyName);
        if (!key.empty()) {
            roll.key = key;
        }
    }
    roll.steps = placed.steps;
    roll.volume = placed.volume;

    std::optional<int> firstSung;
    for (std::size_t i = 0; i < words.lines().size(); ++i) {
        const std::size_t number = 2 * i + 1;
        roll.words.resize(number + 1);
        roll.words[number] = words.lines()[i];
        if (const auto step = words.StepOf(static_cast<int>(i))) {
            // Indexing adds the step if no note starts there, so a line can light up between
            // notes.
            roll.steps[*step].line = static_cast<int>(number);
            firstSung = std::min(firstSung.value_or(*step), *step);
        }
    }
    // With no line synced, the first melody note found stands in for the start of the singing.
    if (!firstSung) {
        const auto melody = std::find_if(roll.steps.begin(), roll.steps.end(),
                                         [](const auto& step) { return step.second.melody; });
        if (melody != roll.steps.end()) {
            firstSung = melody->first;
        }
    }
    // The intro counts the steps before the singing: a start on step 17 gives 16, and no start at
    // all gives 0.
    roll.intro = std::max(firstSung.value_or(1) - 1, 0);
    return roll;
}

std::string SongFileStem(std::string_view title) {
    constexpr std::string_view kRefused = "/\\:*?\"<>|";
    std::string stem;
    for (const char c : title) {
        const auto byte = static_cast<unsigned char>(c);
        // Control characters are dropped, but bytes from 0x80 up pass, which keeps UTF-8 letters
        // whole.
        if (byte >= 0x20 && byte != 0x7F && kRefused.find(c) == std::string_view::npos) {
            stem += c;
        }
    }
    // A leading dot hides the file; a leading dash reads as an option to a command.
    const auto start = stem.find_first_not_of(" .-");
    stem.erase(0, std::min(start, stem.size()));
    if (stem.size() > kLongestStem) {
        // Cut before a UTF-8 continuation byte, so no character is split.
        std::size_t cut = kLongestStem;
        // If a two-byte character fills bytes 59 and 60, byte 60 is a continuation, so the cut
        // moves back to 59.
        while (cut > 0 && (static_cast<unsigned char>(stem[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        stem.resize(cut);
    }
    // Runs after the cut, which may itself leave a space or dot at the end. If nothing else is
    // left, npos + 1 wraps to 0 and empties the stem.
    stem.erase(stem.find_last_not_of(" .") + 1);
    return stem.empty() ? "Song" : stem;
}

}  // namespace rollavox
