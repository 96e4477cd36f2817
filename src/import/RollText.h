#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rollavox {

// One step of a roll: the codes of the notes it starts (lowest note first), its melody note and
// the line of words it lights.
struct RollStep {
    std::vector<int> codes;
    std::optional<int> melody;
    std::optional<int> line;
};

// A whole roll, its texts already in Windows-1252.
struct RollContent {
    std::string title;
    int stepMs = 0;
    int length = 0;
    int intro = 0;
    std::optional<std::string> key;
    std::vector<std::string> words;  // lines "0", "1", ...
    std::map<int, int> volume;       // step -> velocity from the next step on
    std::map<int, RollStep> steps;
};

// The most characters a roll's title and a line of its words hold.
inline constexpr std::size_t kLongestRollTitle = 35;
inline constexpr std::size_t kLongestWordsLine = 63;

// A text of the roll from UTF-8: Windows-1252, without the spaces a reader drops, at most
// `longest` characters.
std::string RollLineText(std::string_view utf8, std::size_t longest);

// The roll file's bytes: sections "0", "Words", "Volume" and the steps in order, CR LF line ends.
// A text a reader would take for quoted keeps its quotes.
std::string RollText(const RollContent& roll);

}  // namespace rollavox
