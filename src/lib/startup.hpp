// The pieces of start-up that a test application on the same framework reuses.
#pragma once

#include <functional>
#include <string_view>

#include "framework/app_context.hpp"
#include "framework/builder.hpp"

namespace zolan {

inline constexpr std::size_t context_thread_stack = 8 * 1024 * 1024;

// Builds the context on the named start-up thread with its 8 MiB stack and waits for it. Ends
// the process with status 101 when the thread cannot be created or the building fails.
framework::AppContext build_context_on_startup_thread(std::function<framework::AppContext()> body);

// Builds the application and hands this thread to its event loop; ends the process with
// status 101 when the application cannot be built.
[[noreturn]] void build_and_run(framework::Builder builder, framework::AppContext context);

// Writes a fatal error and ends the process with status 101.
[[noreturn]] void fatal_startup_error(std::string_view message);

}  // namespace zolan
