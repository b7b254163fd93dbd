// Starting this program anew from its own executable file.
#pragma once

#include <optional>
#include <string>

namespace platform {

// The full path of the running program's executable file; nothing when the system does not say.
std::optional<std::string> program_path();

// Replaces this run of the program with a new one of the executable at `path`, without
// arguments: on Linux the same process runs the new image, on Windows a new process starts and
// this one ends. Returns only when the new run could not be started.
void start_program_again(const std::string& path);

}  // namespace platform
