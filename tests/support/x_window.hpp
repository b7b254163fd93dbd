// Asks the X server and the window manager about a program's window, as a user would see it.
#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace zolan::testing {

struct Size {
    int width = 0;
    int height = 0;
};

// The visible top-level window of a process, waiting for it to appear.
std::optional<std::string> wait_for_window(int pid, std::chrono::milliseconds timeout);
std::string window_title(const std::string& window);
bool is_maximized(const std::string& window);
std::optional<Size> window_size(const std::string& window);
std::optional<Size> minimum_size(const std::string& window);
void unmaximize(const std::string& window);
// Asks the window manager to close the window, as its close button does.
void close_window(const std::string& window);
void resize(const std::string& window, Size size);
// Waits until the window's size stops changing, and returns it.
std::optional<Size> settled_size(const std::string& window);
void save_screenshot(const std::string& path);

}  // namespace zolan::testing
