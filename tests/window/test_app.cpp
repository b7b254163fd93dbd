// An application on the same framework as the program, with pages of its own, for the window
// tests. Besides the start page the test names (test_app.hpp) it takes ZOLAN_TEST_FAIL, "context"
// or "build", to make that start-up step fail.
#include "test_app.hpp"

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "build_app_context.hpp"
#include "dispatch_command.hpp"
#include "framework/plugins/process.hpp"
#include "framework/plugins/updater.hpp"
#include "generated_asset_table.hpp"
#include "startup.hpp"

namespace {

using zolan::test_app::setting;

// Counts the starts of this process image, across restarts (which keep the environment).
int next_generation() {
    int generation = std::atoi(setting("ZOLAN_TEST_GENERATION").c_str()) + 1;
    setenv("ZOLAN_TEST_GENERATION", std::to_string(generation).c_str(), 1);
    return generation;
}

bool test_commands(framework::Invoke& invoke, int generation) {
    if (invoke.command == "test_generation") {
        invoke.responder.resolve(generation);
        return true;
    }
    return zolan::test_app::answer_test_command(invoke);
}

framework::AppContext test_context() {
    if (setting("ZOLAN_TEST_FAIL") == "context") throw std::runtime_error("context building fails");
    auto context = zolan::build_app_context(zolan::generated_asset_table());
    context.config.identifier = "ir.zolan.zazevavora.windowtest";
    zolan::test_app::open_test_page(context);
    if (setting("ZOLAN_TEST_FAIL") == "build")
        context.config.plugins["updater"] = {{"endpoints", {}}};
    return context;
}

}  // namespace

int main() {
    int generation = next_generation();
    zolan::test_app::tell("STARTED", generation);
    auto builder = framework::Builder()
                       .plugin(framework::plugins::process_plugin())
                       .plugin(framework::plugins::updater_plugin())
                       .invoke_handler([generation](framework::Invoke invoke) {
                           return test_commands(invoke, generation) ||
                                  zolan::dispatch_command(std::move(invoke));
                       })
                       .on_page_load(zolan::test_app::tell_loaded);
    auto context = zolan::build_context_on_startup_thread(test_context);
    zolan::build_and_run(std::move(builder), std::move(context));
}
