#pragma once

#include <string>
#include <string_view>

namespace rollavox {

// Text files of the program's era are 8-bit Windows-1252; the windows show UTF-8.
std::string Windows1252ToUtf8(std::string_view text);

}  // namespace rollavox
