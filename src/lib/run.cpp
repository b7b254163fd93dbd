#include "run.hpp"

#include "build_app_context.hpp"
#include "dispatch_command.hpp"
#include "framework/plugins/process.hpp"
#include "framework/plugins/updater.hpp"
#include "generated_asset_table.hpp"
#include "startup.hpp"

namespace zolan {

framework::Builder register_command_dispatcher(framework::Builder builder) {
    return std::move(builder).invoke_handler(
        [](framework::Invoke invoke) { return command_dispatcher_entry(std::move(invoke)); });
}

framework::AppContext context_thread_body(EmbeddedAssetTable table) {
    return build_app_context(table);
}

framework::Builder program_builder() {
    auto builder = framework::Builder()
                       .plugin(framework::plugins::process_plugin())
                       .plugin(framework::plugins::updater_plugin());
    return register_command_dispatcher(std::move(builder));
}

framework::AppContext program_context() {
    EmbeddedAssetTable table = generated_asset_table();
    return build_context_on_startup_thread([table] { return context_thread_body(table); });
}

void run() {
    // Two statements: the builder and its plug-ins first, the start-up thread after them. As
    // two arguments of one call their order would be the compiler's.
    framework::Builder builder = program_builder();
    framework::AppContext context = program_context();
    build_and_run(std::move(builder), std::move(context));
}

}  // namespace zolan
