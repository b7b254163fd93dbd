// The host's own commands, as pages call them through the framework's bridge.
#pragma once

#include "framework/invoke.hpp"

namespace zolan {

// Runs "list_printers", "print_raw" or "read_scale" and answers the call; false (the call left
// unanswered) for any other name.
bool dispatch_command(framework::Invoke invoke);

// The installed handler's call form; it holds no state.
bool command_dispatcher_entry(framework::Invoke invoke);

}  // namespace zolan
