#pragma once

#include <cstdint>
#include <string>

namespace rollavox::testing {

// The same pseudo-random bytes on every run: every byte value, so brackets, equals signs, NULs
// and stray line ends as in a damaged file.
inline std::string JunkBytes(std::size_t size) {
    std::string junk;
    std::uint32_t seed = 12345;
    for (std::size_t i = 0; i < size; ++i) {
        seed = seed * 1664525u + 1013904223u;
        junk.push_back(static_cast<char>(seed >> 24));
    }
    return junk;
}

}  // namespace rollavox::testing
