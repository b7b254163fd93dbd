// Turning arbitrary bytes into well-formed UTF-8 text.
#pragma once

#include <string>
#include <string_view>

namespace framework {

// The bytes with every ill-formed sequence replaced by U+FFFD, one per maximal ill-formed
// subpart (as Unicode recommends and browsers do): "\xE2\x82" becomes one U+FFFD, "\xFF\xFF" two.
std::string to_valid_utf8(std::string_view bytes);

}  // namespace framework
