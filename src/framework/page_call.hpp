// What the bridge script posts for one command call, read into a PageCall.
#pragma once

#include <optional>
#include <string>

#include "framework/command_bridge.hpp"

namespace framework {

// Parses {"key", "command", and "args" or "bytes"}; nothing when the message is not a call.
std::optional<PageCall> parse_page_call(const std::string& message);

}  // namespace framework
