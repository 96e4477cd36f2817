#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace rollavox {

// The song catalogue's text for the songs of the library, lines ended by line feeds. stored is
// the catalogue as kept: its two heading lines, then the cells of the side column that follow
// the titles there. The titles fill three columns top to bottom, at least 26 rows of them, and
// the side column's cells end the third; "{songs}" is the number of titles.
std::string LayOutCatalogue(std::string_view stored, std::span<const std::string> titles);

// The text with each "{songs}" replaced by the number of songs.
std::string WithSongCount(std::string_view text, std::size_t songs);

}  // namespace rollavox
