// The plug-ins the framework itself gives every application.
#pragma once

#include <memory>
#include <vector>

#include "framework/app_handle.hpp"
#include "framework/plugin.hpp"
#include "framework/plugins/event_hub.hpp"

namespace framework::plugins {

// Puts app, event, path, window, webview, image, resources and menu before the application's
// own plug-ins, so that an application plug-in of the same name takes the built-in's place.
void add_builtin_plugins(std::vector<std::unique_ptr<Plugin>>& plugins);

// The events of a built application, for the host's own listeners and emitters; nothing before
// the built-ins are set up.
EventHub* host_events(const AppHandle& app);

}  // namespace framework::plugins
