// What the built-in plug-ins share: the pages' resources and the two event registries.
#pragma once

#include <memory>

#include "framework/app_handle.hpp"
#include "framework/invoke.hpp"
#include "framework/plugins/command_table_plugin.hpp"
#include "framework/plugins/event_hub.hpp"
#include "framework/plugins/resource_table.hpp"

namespace framework::plugins {

class BuiltinState {
  public:
    BuiltinState() = default;
    BuiltinState(const BuiltinState&) = delete;
    BuiltinState& operator=(const BuiltinState&) = delete;
    ~BuiltinState();

    // Called by each built-in's set-up; the first call binds the state to the application.
    void attach(AppHandle& app);

    // The resource table of the page that made the call.
    ResourceTable& resources_of(const Invoke& invoke);
    // The page that made the call.
    PageRef page_of(const Invoke& invoke);

    EventHub events;      // "plugin:event|…"
    EventHub app_events;  // "plugin:app|register_listener"

  private:
    AppHandle* app_ = nullptr;
    PageResources resources_;
};

// The set-up of a built-in plug-in that uses the state: it binds the state to the application.
inline CommandTablePlugin::Setup attach_at_setup(std::shared_ptr<BuiltinState> state) {
    return [state = std::move(state)](const nlohmann::json&, AppHandle& app) {
        state->attach(app);
        return std::expected<void, std::string>();
    };
}

}  // namespace framework::plugins
