/*
 * Inspects and changes X windows by running command-line tools through shell_output and picking
 * values out of their text. wait_for_window gives the window id, as text, that the other window
 * functions take. Where a tool prints nothing usable, the size queries return nothing and
 * is_maximized returns false. The changing calls do not check their outcome; settled_size is there
 * to wait for a new size.
 */
#include "x_window.hpp"

#include <unistd.h>

#include <regex>
#include <thread>

#include "child_process.hpp"

namespace zolan::testing {

std::optional<std::string> wait_for_window(int pid, std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        std::string ids = shell_output("xdotool search --onlyvisible --pid " + std::to_string(pid) +
                                       " 2>/dev/null");
        // Takes the first id if several windows match; "4194307\n" gives "4194307", and empty
        // output means another try.
        if (auto end = ids.find('\n'); end != std::string::npos && end > 0)
            return ids.substr(0, end);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::nullopt;
}

std::string window_title(const std::string& window) {
    std::string line = shell_output("xprop -id " + window + " _NET_WM_NAME");
    std::smatch match;
    // The greedy group runs to the last quote, so quotes within a title are kept. Without a match
    // the raw text is returned, which lets a failed comparison show what xprop said.
    if (std::regex_search(line, match, std::regex("= \"(.*)\""))) return match[1];
    return line;
}

bool is_maximized(const std::string& window) {
    std::string state = shell_output("xprop -id " + window + " _NET_WM_STATE");
    // A window maximized in one direction only does not count.
    return state.find("_NET_WM_STATE_MAXIMIZED_VERT") != std::string::npos &&
           state.find("_NET_WM_STATE_MAXIMIZED_HORZ") != std::string::npos;
}

std::optional<Size> window_size(const std::string& window) {
    std::string geometry = shell_output("xdotool getwindowgeometry " + window);
    std::smatch match;
    // "Geometry: 1366x820" gives a width of 1366 and a height of 820.
    if (!std::regex_search(geometry, match, std::regex("Geometry: (\\d+)x(\\d+)")))
        return std::nullopt;
    return Size{std::stoi(match[1]), std::stoi(match[2])};
}

std::optional<Size> minimum_size(const std::string& window) {
    std::string hints = shell_output("xprop -id " + window + " WM_NORMAL_HINTS");
    std::smatch match;
    if (!std::regex_search(hints, match, std::regex("minimum size: (\\d+) by (\\d+)")))
        return std::nullopt;
    return Size{std::stoi(match[1]), std::stoi(match[2])};
}

void unmaximize(const std::string& window) {
    // -i makes wmctrl read the argument as a window id instead of a title.
    shell_output("wmctrl -i -r " + window + " -b remove,maximized_vert,maximized_horz");
}

void close_window(const std::string& window) {
    shell_output("wmctrl -i -c " + window);
}

void resize(const std::string& window, Size size) {
    shell_output("xdotool windowsize " + window + " " + std::to_string(size.width) + " " +
                 std::to_string(size.height));
}

std::optional<Size> settled_size(const std::string& window) {
    std::optional<Size> last;
    // Three equal comparisons in a row mean four equal readings, 100 ms apart. After 50 tries, at
    // least five seconds, the last reading is returned even if the size still changes.
    for (int stable = 0, tries = 0; stable < 3 && tries < 50; ++tries) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        auto now = window_size(window);
        // A failed reading also starts the count again.
        stable = (now && last && now->width == last->width && now->height == last->height)
                     ? stable + 1
                     : 0;
        last = now;
    }
    return last;
}

void save_screenshot(const std::string& path) {
    // The single quotes allow spaces in the path, but the path must not contain a single quote
    // itself.
    shell_output("import -window root '" + path + "'");
}

}  // namespace zolan::testing
