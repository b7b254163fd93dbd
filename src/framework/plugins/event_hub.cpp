#include "framework/plugins/event_hub.hpp"

#include <iostream>
#include <vector>

#include "framework/app_handle.hpp"
#include "framework/command_args.hpp"

namespace framework::plugins {
namespace {

bool is_event_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '/' || c == ':' || c == '_';
}

// JSON is a JavaScript literal; text that is not UTF-8 is replaced rather than refused.
std::string as_script_literal(const nlohmann::json& value) {
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

bool is_valid_event_name(std::string_view name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!is_event_name_char(c)) return false;
    return true;
}

std::expected<std::string, std::string> read_event_name(const Invoke& invoke) {
    auto name = read_command_arg<std::string>(invoke, "event");
    if (!name) return name;
    if (is_valid_event_name(*name)) return name;
    std::string reason = name->empty() ? "the event name is empty"
                                       : "the event name " + as_script_literal(*name) +
                                             " may hold only letters, digits, \"-\", \"/\", "
                                             "\":\" and \"_\"";
    return std::unexpected(invalid_args_text("event", invoke.command, reason));
}

std::uint32_t EventHub::listen(const std::string& event, PageRef page, std::uint32_t handler) {
    drop_listeners_of_old_pages();
    std::uint32_t id = next_id_++;
    listeners_.emplace(id, Listener{event, PageListener{std::move(page), handler}});
    return id;
}

std::uint32_t EventHub::listen(const std::string& event, std::optional<std::string> target,
                               HostListener listener) {
    std::uint32_t id = next_id_++;
    listeners_.emplace(id, Listener{event, HostEntry{std::move(target), std::move(listener)}});
    return id;
}

void EventHub::unlisten(std::string_view event, std::uint32_t id) {
    auto found = listeners_.find(id);
    if (found != listeners_.end() && found->second.event == event) listeners_.erase(found);
}

void EventHub::emit(const std::string& event, const nlohmann::json& payload) {
    deliver(std::nullopt, event, payload);
}

void EventHub::emit_to(const std::string& target, const std::string& event,
                       const nlohmann::json& payload) {
    deliver(target, event, payload);
}

bool EventHub::is_current(const PageRef& page) const {
    return app_ && app_->webview().page_serial(page.window) == page.serial;
}

void EventHub::drop_listeners_of_old_pages() {
    std::erase_if(listeners_, [this](const auto& entry) {
        const auto* page = std::get_if<PageListener>(&entry.second.to);
        return page && !is_current(page->page);
    });
}

void EventHub::deliver(const std::optional<std::string>& target, const std::string& event,
                       const nlohmann::json& payload) {
    drop_listeners_of_old_pages();
    // Listeners are gathered first: a host listener may listen, unlisten or emit in turn.
    std::map<std::string, nlohmann::json> page_batches;
    std::vector<std::pair<EventMessage, HostListener>> host_calls;
    for (const auto& [id, listener] : listeners_) {
        if (listener.event != event) continue;
        if (const auto* page = std::get_if<PageListener>(&listener.to)) {
            if (target && page->page.window != *target && page->page.webview != *target) continue;
            auto& batch = page_batches[page->page.window];
            batch.push_back({page->handler, {{"event", event}, {"id", id}, {"payload", payload}}});
        } else {
            const auto& host = std::get<HostEntry>(listener.to);
            if (target && host.target != *target) continue;
            host_calls.emplace_back(EventMessage{event, id, payload}, host.listener);
        }
    }
    for (auto& [window, batch] : page_batches) {
        std::string script =
            "const host = window.__ZOLAN_HOST__;\nfor (const [handler, message] of " +
            as_script_literal(batch) + ") host.deliver(handler, message);\n";
        app_->webview().evaluate_script(window, script, [event](auto done) {
            if (!done)
                std::cerr << "event \"" << event << "\" not delivered: " << done.error() << "\n";
        });
    }
    for (auto& [message, listener] : host_calls) listener(message);
}

}  // namespace framework::plugins
