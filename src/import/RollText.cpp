/*
 * Writes a finished roll as the text of its file and prepares single texts for it. RollLineText
 * converts and trims a title or a line of words beforehand; RollText then passes the whole content
 * through a Writer, which appends sections and entries to one string. Free texts go through Value
 * on the way, so that a control character cannot break a line.
 */
#include "import/RollText.h"

#include <algorithm>
#include <string_view>

#include "import/SongWords.h"

namespace rollavox {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// A value as a reader of the roll gets it back: on one line, and wrapped in quotes once more
// when it is wrapped in a pair already, since a reader takes one pair off.
std::string Value(std::string text) {
    for (char& c : text) {
        // The cast keeps bytes from 0x80 up, negative where char is signed, from being taken for
        // control characters.
        if (static_cast<unsigned char>(c) < 0x20) {
            c = ' ';
        }
    }
    // A lone quote character is both front and back but no pair, hence the size check.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
        text.back() == text.front()) {
        return '"' + text + '"';
    }
    return text;
}

class Writer {
  public:
    void Section(std::string_view name) {
        if (!text_.empty()) {
            text_ += kLineEnd;
        }
        text_ += '[';
        text_ += name;
        text_ += ']';
        text_ += kLineEnd;
    }
    void Entry(std::string_view key, std::string_view value) {
        text_ += key;
        text_ += '=';
        text_ += value;
        text_ += kLineEnd;
    }
    void Entry(std::string_view key, int value) { Entry(key, std::to_string(value)); }
    std::string Take() { return std::move(text_); }

  private:
    std::string text_;
};

}  // namespace

std::string RollLineText(std::string_view utf8, std::size_t longest) {
    std::string text = ToWindows1252(utf8);
    const auto notSpace = [](char c) { return c != ' ' && static_cast<unsigned char>(c) >= 0x20; };
    text.erase(text.begin(), std::find_if(text.begin(), text.end(), notSpace));
    // The start is trimmed before the cut so that blanks use up no room, and the end after it
    // because the cut can leave a space last: "ab cd" at 3 gives "ab " and then "ab". A
    // Windows-1252 character is one byte, so the cut splits none.
    text.resize(std::min(text.size(), longest));
    text.erase(std::find_if(text.rbegin(), text.rend(), notSpace).base(), text.end());
    return text;
}

std::string RollText(const RollContent& roll) {
    Writer out;
    out.Section("0");
    out.Entry("Title", Value(roll.title));
    // The number of the last line, not the count: four lines, 0 to 3, give 3.
    out.Entry("Lines", static_cast<int>(roll.words.size()) - 1);
    out.Entry("Tempo", roll.stepMs);
    out.Entry("Length", roll.length);
    out.Entry("Intro", roll.intro);
    if (roll.key) {
        out.Entry("Key", Value(*roll.key));
    }
    out.Section("Words");
    for (std::size_t i = 0; i < roll.words.size(); ++i) {
        out.Entry(std::to_string(i), Value(roll.words[i]));
    }
    out.Section("Volume");
    for (const auto& [step, velocity] : roll.volume) {
        out.Entry(std::to_string(step), velocity);
    }
    for (const auto& [number, step] : roll.steps) {
        out.Section(std::to_string(number));
        for (std::size_t k = 0; k < step.codes.size(); ++k) {
            out.Entry(std::to_string(k + 1), step.codes[k]);
        }
        // A step can exist for its line of words alone; it then has no codes and no M.
        if (step.melody) {
            out.Entry("M", *step.melody);
        }
        if (step.line) {
            out.Entry("L", *step.line);
        }
    }
    return out.Take();
}

}  // namespace rollavox
