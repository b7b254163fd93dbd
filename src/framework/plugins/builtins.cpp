#include "framework/plugins/builtins.hpp"

namespace framework::plugins {

void add_builtin_plugins(std::vector<std::unique_ptr<Plugin>>& plugins) {
    auto state = std::make_shared<BuiltinState>();
    std::unique_ptr<Plugin> builtins[] = {
        app_plugin(state), event_plugin(state), path_plugin(),           window_plugin(),
        webview_plugin(),  image_plugin(state), resources_plugin(state), menu_plugin(state),
    };
    plugins.insert(plugins.begin(), std::make_move_iterator(std::begin(builtins)),
                   std::make_move_iterator(std::end(builtins)));
}

}  // namespace framework::plugins
