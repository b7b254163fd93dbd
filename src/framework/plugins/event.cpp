// "event": pages listen for events by name and emit them to every listener, or to one label.
#include "framework/command_args.hpp"
#include "framework/plugins/builtins.hpp"
#include "framework/plugins/command_table_plugin.hpp"

namespace framework::plugins {
namespace {

CommandResult listen(BuiltinState& state, Invoke& invoke) {
    return read_args(invoke, read_event_name, arg<std::uint32_t>("handler"))
        .then([&](const std::string& event, std::uint32_t handler) -> CommandResult {
            return state.events.listen(event, state.page_of(invoke), handler);
        });
}

CommandResult unlisten(BuiltinState& state, Invoke& invoke) {
    return read_args(invoke, read_event_name, arg<std::uint32_t>("eventId"))
        .then([&](const std::string& event, std::uint32_t id) -> CommandResult {
            state.events.unlisten(event, id);
            return nullptr;
        });
}

// The "target" label, under the rule of event names.
std::expected<std::string, std::string> read_target(const Invoke& invoke) {
    auto label = read_command_arg<std::string>(invoke, "target");
    if (label && !is_valid_event_name(*label))
        return std::unexpected(invalid_args_text(
            "target", invoke.command,
            "a label may hold only letters, digits, \"-\", \"/\", \":\" and \"_\""));
    return label;
}

CommandResult emit(BuiltinState& state, Invoke& invoke) {
    return read_args(invoke, read_event_name, optional_arg<nlohmann::json>("payload"))
        .then(
            [&](const std::string& event, std::optional<nlohmann::json> payload) -> CommandResult {
                state.events.emit(event, payload.value_or(nullptr));
                return nullptr;
            });
}

CommandResult emit_to(BuiltinState& state, Invoke& invoke) {
    return read_args(invoke, read_target, read_event_name, optional_arg<nlohmann::json>("payload"))
        .then([&](const std::string& target, const std::string& event,
                  std::optional<nlohmann::json> payload) -> CommandResult {
            state.events.emit_to(target, event, payload.value_or(nullptr));
            return nullptr;
        });
}

}  // namespace

std::unique_ptr<Plugin> event_plugin(std::shared_ptr<BuiltinState> state) {
    CommandTable<AppHandle> commands{
        {"listen", [state](Invoke& invoke, AppHandle&) { return listen(*state, invoke); }},
        {"unlisten", [state](Invoke& invoke, AppHandle&) { return unlisten(*state, invoke); }},
        {"emit", [state](Invoke& invoke, AppHandle&) { return emit(*state, invoke); }},
        {"emit_to", [state](Invoke& invoke, AppHandle&) { return emit_to(*state, invoke); }},
    };
    return std::make_unique<CommandTablePlugin>("event", std::move(commands),
                                                attach_at_setup(state));
}

}  // namespace framework::plugins
