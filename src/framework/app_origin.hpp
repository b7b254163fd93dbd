#pragma once

#include <string_view>

namespace framework {

// The private scheme and host through which the application serves its own pages.
inline constexpr std::string_view app_scheme = "app";
inline constexpr std::string_view app_host = "localhost";
inline constexpr std::string_view app_origin = "app://localhost";

}  // namespace framework
