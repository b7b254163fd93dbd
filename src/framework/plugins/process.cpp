#include "framework/plugins/process.hpp"

#include "framework/plugins/command_table_plugin.hpp"

namespace framework::plugins {
namespace {

// The status in the arguments' "code", when it is an integer; else 0.
int exit_status(const Invoke& invoke) {
    const auto* args = std::get_if<nlohmann::json>(&invoke.body);
    if (args && args->is_object() && args->contains("code") && (*args)["code"].is_number_integer())
        return (*args)["code"].get<int>();
    return 0;
}

}  // namespace

std::unique_ptr<Plugin> process_plugin() {
    CommandTable<AppHandle> commands{
        // Comes back only when the program could not be started again.
        {"restart",
         [](Invoke&, AppHandle& app) -> CommandResult {
             app.restart();
             return std::unexpected("the program could not be started again");
         }},
        {"exit",
         [](Invoke& invoke, AppHandle& app) -> CommandResult {
             int status = exit_status(invoke);
             // Answered before the program ends; the table's own answer then goes unheard.
             invoke.responder.resolve(nullptr);
             app.exit(status);
             return nullptr;
         }},
    };
    return std::make_unique<CommandTablePlugin>("process", std::move(commands));
}

}  // namespace framework::plugins
