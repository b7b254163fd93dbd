#pragma once

#include <string>
#include <string_view>

#include "framework/config.hpp"

namespace framework {

// The script name under which pages post their calls to the host.
inline constexpr const char* bridge_message_handler = "zolanHost";

// The script injected into every top-level page before its own scripts: it defines the global
// bridge object whose invoke() carries the key, the command and its arguments to the host.
std::string bridge_script(std::string_view invoke_key, const SecurityConfig& security);

}  // namespace framework
