#include "build_app_context.hpp"

namespace zolan {

// The one window: only the values that differ from the framework's defaults are set.
framework::WindowConfig main_window_config() {
    framework::WindowConfig window;
    window.label = "main";
    window.url = framework::AppPath{"index.html"};
    window.title = "زولان zavazezi";
    window.min_width = 1024.0;
    window.min_height = 640.0;
    window.width = 1366.0;
    window.height = 820.0;
    window.center = true;
    window.maximized = true;
    return window;
}

}  // namespace zolan
