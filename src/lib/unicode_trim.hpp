// Trimming Unicode white space (blanks, tabs, line ends, no-break spaces...) from text.
#pragma once

#include <string_view>

namespace zolan {

// `text` must be valid UTF-8.
std::string_view trim_unicode_white_space(std::string_view text);

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

}  // namespace zolan
