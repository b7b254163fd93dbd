// An application on the same framework as the program, with pages of its own, for the window
// tests. Unlike the program it takes its test settings from the environment:
//   ZOLAN_TEST_PAGE  the start page (an application path), ZOLAN_TEST_URL  an outside start URL,
//   ZOLAN_TEST_FAIL  "context" or "build" to make that start-up step fail.
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>

#include "build_app_context.hpp"
#include "dispatch_command.hpp"
#include "framework/command_args.hpp"
#include "framework/plugins/process.hpp"
#include "framework/plugins/updater.hpp"
#include "generated_asset_table.hpp"
#include "startup.hpp"

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Counts the starts of this process image, across restarts (which keep the environment).
int next_generation() {
    int generation = std::atoi(env("ZOLAN_TEST_GENERATION").c_str()) + 1;
    setenv("ZOLAN_TEST_GENERATION", std::to_string(generation).c_str(), 1);
    return generation;
}

bool test_commands(framework::Invoke& invoke, int generation) {
    if (invoke.command == "test_report") {
        const auto* args = std::get_if<nlohmann::json>(&invoke.body);
        std::cout << "REPORT " << (args ? framework::as_page_json(*args).dump() : "null")
                  << std::endl;
        invoke.responder.resolve(nullptr);
        return true;
    }
    if (invoke.command == "test_generation") {
        invoke.responder.resolve(generation);
        return true;
    }
    return false;
}

framework::AppContext test_context() {
    if (env("ZOLAN_TEST_FAIL") == "context") throw std::runtime_error("context building fails");
    auto context = zolan::build_app_context(zolan::generated_asset_table());
    context.config.identifier = "ir.zolan.zazevavora.windowtest";
    auto& window = context.config.app.windows.front();
    if (!env("ZOLAN_TEST_URL").empty())
        window.url = framework::ExternalUrl{env("ZOLAN_TEST_URL")};
    else if (!env("ZOLAN_TEST_PAGE").empty())
        window.url = framework::AppPath{env("ZOLAN_TEST_PAGE")};
    if (env("ZOLAN_TEST_FAIL") == "build") context.config.plugins["updater"] = {{"endpoints", {}}};
    return context;
}

}  // namespace

int main() {
    int generation = next_generation();
    std::cout << "STARTED " << generation << std::endl;
    auto builder = framework::Builder()
                       .plugin(framework::plugins::process_plugin())
                       .plugin(framework::plugins::updater_plugin())
                       .invoke_handler([generation](framework::Invoke invoke) {
                           return test_commands(invoke, generation) ||
                                  zolan::dispatch_command(std::move(invoke));
                       })
                       .on_page_load([](const std::string&, const std::string& url) {
                           std::cout << "LOADED " << url << std::endl;
                       });
    auto context = zolan::build_context_on_startup_thread(test_context);
    zolan::build_and_run(std::move(builder), std::move(context));
}
