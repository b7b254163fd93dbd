#include "framework/plugins/builtin_state.hpp"

#include <map>
#include <mutex>

#include "framework/plugins/builtins.hpp"

namespace framework::plugins {
namespace {

// Host code holds only its AppHandle; this finds the event registry bound to it.
struct HostEventRegistry {
    std::mutex mutex;
    std::map<const AppHandle*, EventHub*> hubs;
};

HostEventRegistry& registry() {
    static HostEventRegistry instance;
    return instance;
}

}  // namespace

EventHub* host_events(const AppHandle& app) {
    std::lock_guard lock(registry().mutex);
    auto found = registry().hubs.find(&app);
    return found == registry().hubs.end() ? nullptr : found->second;
}

BuiltinState::~BuiltinState() {
    if (!app_) return;
    std::lock_guard lock(registry().mutex);
    registry().hubs.erase(app_);
}

void BuiltinState::attach(AppHandle& app) {
    if (app_) return;
    app_ = &app;
    events.attach(app);
    app_events.attach(app);
    std::lock_guard lock(registry().mutex);
    registry().hubs[app_] = &events;
}

ResourceTable& BuiltinState::resources_of(const Invoke& invoke) {
    return resources_.of(invoke.window_label, app_->webview().page_serial(invoke.window_label));
}

PageRef BuiltinState::page_of(const Invoke& invoke) {
    return {invoke.window_label, invoke.webview_label,
            app_->webview().page_serial(invoke.window_label)};
}

}  // namespace framework::plugins
