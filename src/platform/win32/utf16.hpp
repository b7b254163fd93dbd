// UTF-8 to and from the UTF-16 of the Windows API.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::wstring to_utf16(std::string_view text);

// Nothing when the text holds an unpaired surrogate.
std::optional<std::string> to_utf8(std::wstring_view text);

}  // namespace platform
