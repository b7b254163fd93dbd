// The factories of the built-in plug-ins, each in a file of its own.
#pragma once

#include <memory>

#include "framework/plugin.hpp"
#include "framework/plugins/builtin_state.hpp"

namespace framework::plugins {

std::unique_ptr<Plugin> app_plugin(std::shared_ptr<BuiltinState> state);
std::unique_ptr<Plugin> event_plugin(std::shared_ptr<BuiltinState> state);
std::unique_ptr<Plugin> path_plugin();
std::unique_ptr<Plugin> window_plugin();
std::unique_ptr<Plugin> webview_plugin();
std::unique_ptr<Plugin> image_plugin(std::shared_ptr<BuiltinState> state);
std::unique_ptr<Plugin> resources_plugin(std::shared_ptr<BuiltinState> state);
std::unique_ptr<Plugin> menu_plugin(std::shared_ptr<BuiltinState> state);

}  // namespace framework::plugins
