#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace rollavox {

// How a profile file's text is stored. Files of the program's era are 8-bit Windows-1252;
// files saved by a newer editor may carry a byte-order mark and be UTF-8 or UTF-16.
enum class FileEncoding { Windows1252, Utf8WithMark, Utf16LittleEndian, Utf16BigEndian };

struct FileText {
    FileEncoding encoding = FileEncoding::Windows1252;
    // UTF-8 for a marked file, the file's own bytes otherwise.
    std::string text;
};

// The text of a file's bytes: the mark is skipped and UTF-16 becomes UTF-8 (a lone surrogate
// becomes U+FFFD, an odd last byte is dropped); a file without a mark is kept byte for byte.
FileText DecodeFileText(std::string bytes);

// The bytes of a file of that encoding holding the text, its mark first.
std::string EncodeFileText(FileEncoding encoding, std::string_view text);

std::string Windows1252ToUtf8(std::string_view text);

// The code point of UTF-8 text that starts at `at`, and moves `at` past it; a byte that starts
// no valid sequence is U+FFFD and only itself is passed.
char32_t NextUtf8CodePoint(std::string_view text, std::size_t& at);

// Whether the bytes are valid UTF-8 throughout.
bool IsUtf8(std::string_view bytes);

// The byte that stands for the character in Windows-1252; none when the code page lacks it.
std::optional<char> Windows1252Byte(char32_t c);

}  // namespace rollavox
