/*
 * Builds the catalogue text in three columns from the stored text and the song titles.
 * LayOutCatalogue has the count filled in, cuts the result into lines, passes the headings through
 * and hands the other cells to Row, one row at a time. The lines are views into the counted
 * string, which must therefore outlive them.
 */
#include "windows/SongCatalogue.h"

#include <algorithm>
#include <array>
#include <vector>

namespace rollavox {
namespace {

constexpr std::string_view kSongCount = "{songs}";
constexpr std::size_t kHeadingLines = 2;
constexpr std::size_t kColumns = 3;
constexpr std::size_t kFewestRows = 26;
// Where the second and third columns start, in characters; a longer cell pushes the next one
// on by two spaces. The font is proportional, so the columns only roughly line up anyway.
constexpr std::size_t kColumnWidth = 34;
constexpr std::size_t kLeastGap = 2;

// Text that ends in a line feed yields one more, empty line, and empty text yields a single empty
// line.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return lines;
        }
        start = end + 1;
    }
}

// Characters, not bytes: a title may be UTF-8.
std::size_t CharactersIn(std::string_view text) {
    // UTF-8 continuation bytes have the top bits 10 and are skipped, so a two-byte letter counts
    // once.
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

// One row of the columns, its cells padded to their columns; nothing after the last cell.
std::string Row(const std::array<std::string_view, kColumns>& cells) {
    std::string line;
    std::size_t width = 0;
    std::size_t column = 0;
    for (std::size_t i = 0; i < kColumns; ++i, column += kColumnWidth) {
        if (cells[i].empty()) {
            continue;
        }
        // The row's first cell starts exactly at its column. After a 40-character first cell the
        // second starts at 42, not 34.
        const std::size_t pad =
            width == 0 && line.empty() ? column : std::max(column, width + kLeastGap);
        line.append(pad - width, ' ');
        line.append(cells[i]);
        width = pad + CharactersIn(cells[i]);
    }
    return line;
}

}  // namespace

std::string LayOutCatalogue(std::string_view stored, std::span<const std::string> titles) {
    const std::string counted = WithSongCount(stored, titles.size());
    const std::vector<std::string_view> lines = SplitLines(counted);
    const std::size_t headings = std::min(kHeadingLines, lines.size());
    const std::span<const std::string_view> side = std::span(lines).subspan(headings);
    // Rounded up so that everything fits: 100 titles and 5 side cells give 107 / 3 = 35 rows, the
    // third column holding 30 titles and then the 5 cells. Rows are never fewer than the side
    // cells, or sideStart would wrap around.
    const std::size_t rows = std::max(
        {kFewestRows, side.size(), (titles.size() + side.size() + kColumns - 1) / kColumns});
    const std::size_t sideStart = rows - side.size();

    std::string text;
    for (std::size_t i = 0; i < headings; ++i) {
        text.append(lines[i]).append("\n");
    }
    // Past the last title the cell is empty, and Row leaves it out.
    const auto title = [&](std::size_t at) -> std::string_view {
        return at < titles.size() ? std::string_view(titles[at]) : std::string_view();
    };
    for (std::size_t row = 0; row < rows; ++row) {
        const std::string_view third =
            row < sideStart ? title(2 * rows + row) : side[row - sideStart];
        text.append(Row({title(row), title(rows + row), third}));
        if (row + 1 < rows) {
            text.append("\n");
        }
    }
    return text;
}

std::string WithSongCount(std::string_view text, std::size_t songs) {
    const std::string count = std::to_string(songs);
    std::string out;
    for (std::size_t at = 0;;) {
        const std::size_t found = text.find(kSongCount, at);
        // When nothing more is found, the length is larger than what remains and substr cuts it to
        // the rest of the text.
        out.append(text.substr(at, found - at));
        if (found == std::string_view::npos) {
            return out;
        }
        out.append(count);
        at = found + kSongCount.size();
    }
}

}  // namespace rollavox
