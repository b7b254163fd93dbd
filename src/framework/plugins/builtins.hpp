// The plug-ins the framework itself gives every application, each made in a file of its own.
#pragma once

#include <memory>
#include <vector>

#include "framework/plugin.hpp"
#include "framework/plugins/builtin_state.hpp"

namespace framework::plugins {

// Puts app, event, path, window, webview, image, resources and menu before the application's
// own plug-ins, so that an application plug-in of the same name takes the built-in's place.
void add_builtin_plugins(std::vector<std::unique_ptr<Plugin>>& plugins);

std::unique_ptr<Plugin> app_plugin(std::shared_ptr<BuiltinState> state);
std::unique_ptr<Plugin> event_plugin(std::shared_ptr<BuiltinState> state);
std::unique_ptr<Plugin> path_plugin();
std::unique_ptr<Plugin> window_plugin();
std::unique_ptr<Plugin> webview_plugin();
std::unique_ptr<Plugin> image_plugin(std::shared_ptr<BuiltinState> state);
std::unique_ptr<Plugin> resources_plugin(std::shared_ptr<BuiltinState> state);
std::unique_ptr<Plugin> menu_plugin(std::shared_ptr<BuiltinState> state);

}  // namespace framework::plugins
