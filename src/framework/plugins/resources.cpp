// "resources": "close" frees any resource of the page, whatever made it.
#include "framework/command_args.hpp"
#include "framework/plugins/builtins.hpp"
#include "framework/plugins/command_table_plugin.hpp"

namespace framework::plugins {

std::unique_ptr<Plugin> resources_plugin(std::shared_ptr<BuiltinState> state) {
    CommandTable<AppHandle> commands{
        {"close",
         [state](Invoke& invoke, AppHandle&) {
             return read_args(invoke, arg<ResourceId>("rid")).then([&](ResourceId rid) {
                 return null_or_error(state->resources_of(invoke).close(rid));
             });
         }},
    };
    return std::make_unique<CommandTablePlugin>("resources", std::move(commands),
                                                attach_at_setup(state));
}

}  // namespace framework::plugins
