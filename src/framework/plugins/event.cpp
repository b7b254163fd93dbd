// "event": pages listen for events by name and emit them to every listener, or to one label.
#include "framework/command_args.hpp"
#include "framework/plugins/builtins.hpp"
#include "framework/plugins/command_table_plugin.hpp"

namespace framework::plugins {
namespace {

CommandResult listen(BuiltinState& state, Invoke& invoke) {
    auto event = read_event_name(invoke);
    if (!event) return std::unexpected(event.error());
    auto handler = read_command_arg<std::uint32_t>(invoke, "handler");
    if (!handler) return std::unexpected(handler.error());
    return state.events.listen(*event, state.page_of(invoke), *handler);
}

CommandResult unlisten(BuiltinState& state, Invoke& invoke) {
    auto event = read_event_name(invoke);
    if (!event) return std::unexpected(event.error());
    auto id = read_command_arg<std::uint32_t>(invoke, "eventId");
    if (!id) return std::unexpected(id.error());
    state.events.unlisten(*event, *id);
    return nullptr;
}

CommandResult emit(BuiltinState& state, Invoke& invoke, bool to_target) {
    std::string target;
    if (to_target) {
        auto label = read_command_arg<std::string>(invoke, "target");
        if (!label) return std::unexpected(label.error());
        if (!is_valid_event_name(*label))
            return std::unexpected(invalid_args_text(
                "target", invoke.command,
                "a label may hold only letters, digits, \"-\", \"/\", \":\" and \"_\""));
        target = std::move(*label);
    }
    auto event = read_event_name(invoke);
    if (!event) return std::unexpected(event.error());
    auto payload = read_optional_command_arg<nlohmann::json>(invoke, "payload");
    if (!payload) return std::unexpected(payload.error());
    nlohmann::json value = payload->value_or(nullptr);
    if (to_target)
        state.events.emit_to(target, *event, value);
    else
        state.events.emit(*event, value);
    return nullptr;
}

}  // namespace

std::unique_ptr<Plugin> event_plugin(std::shared_ptr<BuiltinState> state) {
    CommandTable<AppHandle> commands{
        {"listen", [state](Invoke& invoke, AppHandle&) { return listen(*state, invoke); }},
        {"unlisten", [state](Invoke& invoke, AppHandle&) { return unlisten(*state, invoke); }},
        {"emit", [state](Invoke& invoke, AppHandle&) { return emit(*state, invoke, false); }},
        {"emit_to", [state](Invoke& invoke, AppHandle&) { return emit(*state, invoke, true); }},
    };
    return std::make_unique<CommandTablePlugin>("event", std::move(commands),
                                                attach_at_setup(state));
}

}  // namespace framework::plugins
