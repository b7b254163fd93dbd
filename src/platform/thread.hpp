// A thread with a stack of a chosen size, run to its end before the caller goes on.
#pragma once

#include <cstddef>
#include <expected>
#include <functional>
#include <string>

namespace platform {

// Runs body on a new thread named `name` with exactly `stack_size` bytes of stack and waits for
// it. The error is the system's reason when the thread cannot be created.
std::expected<void, std::string> run_on_thread(const char* name, std::size_t stack_size,
                                               std::function<void()> body);

}  // namespace platform
