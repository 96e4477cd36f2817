/*
 * Splits typed text into sung lines and keeps a step for each, set in order by taps and then moved
 * by hand. lines_, sources_ and steps_ run in parallel, one entry for each sung line. BeginSync
 * must come before the taps, since it clears the steps and gives the song's length that Tap and
 * Move check against.
 */
#include "songmaker/SungLines.h"

#include "import/RollText.h"
#include "import/SongWords.h"

namespace rollavox {

void SungLines::SetText(std::string_view text) {
    lines_.clear();
    sources_.clear();
    int textLine = 0;
    while (!text.empty() || textLine == 0) {
        ++textLine;
        const std::size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // Counted as the roll would hold it, before it is cut to fit.
        const std::string whole = RollLineText(line, std::string::npos);
        if (!whole.empty()) {
            lines_.push_back(whole.substr(0, kLongestWordsLine));
            sources_.push_back({textLine, static_cast<int>(whole.size())});
        }
    }
    // Steps stay by position: a line added at the end has none, and inserting a line above others
    // shifts their words onto different steps.
    steps_.resize(lines_.size());
    tapped_ = std::min(tapped_, lines_.size());
}

std::optional<std::string> SungLines::Problem() const {
    for (const Line& line : sources_) {
        if (line.characters > static_cast<int>(kLongestWordsLine)) {
            return "Line " + std::to_string(line.textLine) + " has " +
                   std::to_string(line.characters) + " characters; a line holds " +
                   std::to_string(kLongestWordsLine) + " at most.";
        }
    }
    return std::nullopt;
}

void SungLines::BeginSync(const SongShape& shape) {
    shape_ = shape;
    tapped_ = 0;
    steps_.assign(lines_.size(), std::nullopt);
}

std::optional<int> SungLines::Tap(int step) {
    if (tapped_ >= lines_.size()) {
        return std::nullopt;
    }
    step = std::max(step, 1);
    // Lines below tapped_ have their steps, so the one before can be read. If it began on step 17,
    // a tap at 17 or earlier gives 18.
    if (tapped_ > 0) {
        step = std::max(step, *steps_[tapped_ - 1] + 1);
    }
    // A tap past the end sets nothing and leaves tapped_ where it was.
    if (step > shape_.Steps()) {
        return std::nullopt;
    }
    steps_[tapped_] = step;
    return static_cast<int>(tapped_++);
}

bool SungLines::Move(int line, int by) {
    if (line < 0 || line >= static_cast<int>(steps_.size()) || !steps_[line]) {
        return false;
    }
    // With lines on step 5, none and 9, the third may move by -3 to step 6, but not by -4, which
    // meets the first; the line without a step is passed over.
    const int step = *steps_[line] + by;
    const auto index = static_cast<std::size_t>(line);
    // The nearest lines that have steps bound the move.
    for (std::size_t i = index; i-- > 0;) {
        if (steps_[i]) {
            if (step <= *steps_[i]) {
                return false;
            }
            break;
        }
    }
    for (std::size_t i = index + 1; i < steps_.size(); ++i) {
        if (steps_[i]) {
            if (step >= *steps_[i]) {
                return false;
            }
            break;
        }
    }
    if (step < 1 || step > shape_.Steps()) {
        return false;
    }
    steps_[index] = step;
    return true;
}

std::optional<int> SungLines::StepOf(int line) const {
    if (line < 0 || line >= static_cast<int>(steps_.size())) {
        return std::nullopt;
    }
    return steps_[static_cast<std::size_t>(line)];
}

std::optional<int> SungLines::LineOfText(int textLine) const {
    for (std::size_t i = 0; i < sources_.size(); ++i) {
        if (sources_[i].textLine == textLine) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

std::optional<int> SungLines::NextToTap() const {
    for (std::size_t i = 0; i < steps_.size(); ++i) {
        if (!steps_[i]) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

}  // namespace rollavox
