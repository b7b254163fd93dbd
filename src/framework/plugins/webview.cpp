// "webview": the web views and where they sit in their windows. Developer tools are not part
// of this program, so "internal_toggle_devtools" has no handler.
#include "framework/plugins/builtins.hpp"
#include "framework/plugins/command_table_plugin.hpp"
#include "framework/plugins/geometry_json.hpp"

namespace framework::plugins {
namespace {

// Each window holds one web view of the same label.
CommandResult all_webviews(Invoke&, AppHandle& app) {
    nlohmann::json list = nlohmann::json::array();
    for (const auto& label : app.webview().window_labels())
        list.push_back({{"label", label}, {"windowLabel", label}});
    return list;
}

Command from_bounds(nlohmann::json (*answer)(const PhysicalRect&)) {
    return [answer](Invoke& invoke, AppHandle& app) {
        return read_args(invoke, target_window)
            .then([&](const std::string& label) -> CommandResult {
                auto bounds = app.webview().webview_bounds(label);
                if (!bounds) return std::unexpected(bounds.error());
                return answer(*bounds);
            });
    };
}

}  // namespace

std::unique_ptr<Plugin> webview_plugin() {
    CommandTable<AppHandle> commands{
        {"get_all_webviews", &all_webviews},
        {"webview_position",
         from_bounds([](const PhysicalRect& r) { return to_json(r.position); })},
        {"webview_size", from_bounds([](const PhysicalRect& r) { return to_json(r.size); })},
    };
    return std::make_unique<CommandTablePlugin>("webview", std::move(commands));
}

}  // namespace framework::plugins
