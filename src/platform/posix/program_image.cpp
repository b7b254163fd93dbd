#include "platform/program_image.hpp"

#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace platform {

std::optional<std::string> program_path() {
    std::error_code error;
    auto path = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || path.empty()) return std::nullopt;
    return path.string();
}

void start_program_again(const std::string& path) {
    // execv takes its arguments as mutable strings; it copies them into the new image.
    std::string program = path;
    char* const argv[] = {program.data(), nullptr};
    execv(program.c_str(), argv);
}

}  // namespace platform
