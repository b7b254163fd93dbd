// "app": what the application says about itself, and listeners for its application events.
#include "framework/command_args.hpp"
#include "framework/plugins/builtins.hpp"
#include "framework/plugins/command_table_plugin.hpp"

namespace framework::plugins {
namespace {

// The version of this framework layer, not of the application on it.
constexpr const char* framework_version = "1.0.0";

CommandResult register_listener(BuiltinState& state, Invoke& invoke) {
    return read_args(invoke, read_event_name, arg<std::uint32_t>("handler"))
        .then([&](const std::string& event, std::uint32_t handler) -> CommandResult {
            return state.app_events.listen(event, state.page_of(invoke), handler);
        });
}

CommandResult remove_listener(BuiltinState& state, Invoke& invoke) {
    return read_args(invoke, read_event_name, arg<std::uint32_t>("id"))
        .then([&](const std::string& event, std::uint32_t id) -> CommandResult {
            state.app_events.unlisten(event, id);
            return nullptr;
        });
}

}  // namespace

std::unique_ptr<Plugin> app_plugin(std::shared_ptr<BuiltinState> state) {
    CommandTable<AppHandle> commands{
        {"version",
         [](Invoke&, AppHandle& app) -> CommandResult {
             return to_string(app.context().package_info.version);
         }},
        {"name",
         [](Invoke&, AppHandle& app) -> CommandResult { return app.context().package_info.name; }},
        {"identifier",
         [](Invoke&, AppHandle& app) -> CommandResult { return app.context().config.identifier; }},
        {"framework_version",
         [](Invoke&, AppHandle&) -> CommandResult { return framework_version; }},
        // The program runs as built, not from an installer's bundle it could name.
        {"bundle_type", [](Invoke&, AppHandle&) -> CommandResult { return nullptr; }},
        {"supports_multiple_windows", [](Invoke&, AppHandle&) -> CommandResult { return false; }},
        {"register_listener",
         [state](Invoke& invoke, AppHandle&) { return register_listener(*state, invoke); }},
        {"remove_listener",
         [state](Invoke& invoke, AppHandle&) { return remove_listener(*state, invoke); }},
    };
    return std::make_unique<CommandTablePlugin>("app", std::move(commands), attach_at_setup(state));
}

}  // namespace framework::plugins
