// Events by name: listeners in pages (reached through the page bridge's callback registry) and
// in the host, and the delivery of what is emitted to them.
#pragma once

#include <cstdint>
#include <expected>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "framework/invoke.hpp"

namespace framework {
class AppHandle;
}

namespace framework::plugins {

// Letters, digits, "-", "/", ":" and "_", at least one of them.
bool is_valid_event_name(std::string_view name);
// The call's "event" argument, checked against the rule.
std::expected<std::string, std::string> read_event_name(const Invoke& invoke);

struct EventMessage {
    std::string event;
    std::uint32_t id = 0;  // the listener's id
    nlohmann::json payload;
};

using HostListener = std::function<void(const EventMessage&)>;

// The page a listener belongs to: its window, its web view and which page of the window it is.
struct PageRef {
    std::string window;
    std::string webview;
    std::uint64_t serial = 0;
};

// Used on the event loop's thread only.
class EventHub {
  public:
    void attach(AppHandle& app) { app_ = &app; }

    // A page's listener: `handler` is the number its bridge registry gave the page's function.
    std::uint32_t listen(const std::string& event, PageRef page, std::uint32_t handler);
    // A host listener; with a target it also receives what is emitted to that label.
    std::uint32_t listen(const std::string& event, std::optional<std::string> target,
                         HostListener listener);
    // Removing a listener that is gone already is not an error.
    void unlisten(std::string_view event, std::uint32_t id);

    // To every listener of the event.
    void emit(const std::string& event, const nlohmann::json& payload);
    // To the listeners in pages of the window or web view so labelled, and to host listeners
    // that listen for that label.
    void emit_to(const std::string& target, const std::string& event,
                 const nlohmann::json& payload);

    std::size_t size() const { return listeners_.size(); }

  private:
    struct PageListener {
        PageRef page;
        std::uint32_t handler = 0;
    };
    struct HostEntry {
        std::optional<std::string> target;
        HostListener listener;
    };
    struct Listener {
        std::string event;
        std::variant<PageListener, HostEntry> to;
    };

    void deliver(const std::optional<std::string>& target, const std::string& event,
                 const nlohmann::json& payload);
    bool is_current(const PageRef& page) const;
    void drop_listeners_of_old_pages();

    AppHandle* app_ = nullptr;
    std::map<std::uint32_t, Listener> listeners_;
    std::uint32_t next_id_ = 1;
};

}  // namespace framework::plugins
