// The one seam between the framework and a system web view. Only its implementations touch the
// toolkit (GTK and WebKitGTK here; WebView2 on Windows).
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/config.hpp"
#include "framework/image.hpp"
#include "framework/menu_entry.hpp"
#include "framework/window_state.hpp"

namespace framework {

// The answer to one request of the application's scheme.
struct SchemeResponse {
    std::vector<std::uint8_t> body;
    std::string content_type;
    std::vector<std::pair<std::string, std::string>> headers;
};

struct WebViewSetup {
    std::string identifier;  // names the per-user folder that keeps the pages' storage
    // Both run in the application's own top-level pages before their scripts: the bridge in the
    // page's script world, the relay in a world of its own that page script cannot reach and
    // from which the relay can post to the host. The relay is a function expression that the
    // backend calls with its post function: message text in, a promise of the reply's text out.
    std::string page_script;
    std::string relay_script;
    std::optional<Image> icon;
    // Answers a request of the application's own scheme.
    std::function<std::expected<SchemeResponse, std::string>(std::string_view url)> serve_asset;
    // The relay posted a message in a window: its text, the window's label, and the way to send
    // the reply's text back. A message that is never answered keeps its promise pending.
    std::function<void(std::string message, std::string window_label,
                       std::function<void(std::string reply)> send_reply)>
        on_message;
    // A page of a window finished loading.
    std::function<void(std::string window_label, std::string url)> on_page_load;
};

class WebViewBackend {
  public:
    virtual ~WebViewBackend() = default;
    // Registers the scheme and the message channel; must come before the first window.
    virtual std::expected<void, std::string> prepare(WebViewSetup setup) = 0;
    virtual std::expected<void, std::string> create_window(const WindowConfig& window) = 0;
    // Runs a function body in a window's top page ("return" gives its value; a promise is
    // awaited); `done` receives the value as JSON text, or the script's error.
    virtual void evaluate_script(
        const std::string& window_label, const std::string& script,
        std::function<void(std::expected<std::string, std::string>)> done) = 0;
    // Calls `task` on the event loop's thread; safe to call from any thread.
    virtual void post_to_event_loop(std::function<void()> task) = 0;
    // Changes each time a new page is committed in the window, so that what was kept for a page
    // can be dropped with it.
    virtual std::uint64_t page_serial(const std::string& window_label) = 0;

    // The windows and what their window manager and monitors report.
    virtual std::vector<std::string> window_labels() = 0;
    virtual std::expected<WindowState, std::string> window_state(
        const std::string& window_label) = 0;
    virtual std::expected<void, std::string> set_maximized(const std::string& window_label,
                                                           bool maximized) = 0;
    // The web view's place inside its window, and its size.
    virtual std::expected<PhysicalRect, std::string> webview_bounds(
        const std::string& window_label) = 0;
    virtual std::vector<MonitorInfo> monitors() = 0;
    // The pointer on the screen; nothing when the system has no pointer.
    virtual std::optional<PhysicalPosition> cursor_position() = 0;

    // Shows a menu over the window's web view, at a point in its page's pixels or else at the
    // pointer; returns once it is shown.
    virtual std::expected<void, std::string> popup_menu(const std::string& window_label,
                                                        const std::vector<MenuEntry>& items,
                                                        std::optional<LogicalPosition> at,
                                                        MenuActivated on_activated) = 0;
    // Puts a menu bar at the top of the window, or takes it away.
    virtual std::expected<void, std::string> set_window_menu(
        const std::string& window_label, const std::optional<std::vector<MenuEntry>>& items,
        MenuActivated on_activated) = 0;

    // Runs the event loop until quit; returns the exit status.
    virtual int run() = 0;
    virtual void quit(int status) = 0;
};

// The backend of this system; fails when no display can be opened.
std::expected<std::unique_ptr<WebViewBackend>, std::string> create_webview_backend();

}  // namespace framework
