// An application on the same framework as the program, with pages of its own that call the
// built-in plug-ins. Its test settings come from the environment:
//   ZOLAN_TEST_PAGE    the start page (an application path)
//   ZOLAN_TEST_FILES   a folder of files the pages read through "plugin:image|from_path"
//   ZOLAN_TEST_SIGNALS a folder where the test creates a file named by a step once a page may
//                      go on past that step ("test_may_go_on")
#include <sys/stat.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "build_app_context.hpp"
#include "dispatch_command.hpp"
#include "framework/app_handle.hpp"
#include "framework/command_args.hpp"
#include "framework/plugins/event_hub.hpp"
#include "framework/plugins/process.hpp"
#include "framework/plugins/updater.hpp"
#include "generated_asset_table.hpp"
#include "startup.hpp"

namespace {

std::string env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Every plug-in command the resolved table admits.
nlohmann::json admitted_commands() {
    nlohmann::json keys = nlohmann::json::array();
    for (const auto& [key, grants] : zolan::resolved_permission_table().allowed)
        keys.push_back(key);
    return keys;
}

bool test_commands(framework::Invoke& invoke) {
    if (invoke.command == "test_report") {
        const auto* args = std::get_if<nlohmann::json>(&invoke.body);
        std::cout << "REPORT " << (args ? framework::as_page_json(*args).dump() : "null")
                  << std::endl;
        invoke.responder.resolve(nullptr);
        return true;
    }
    if (invoke.command == "test_settings") {
        invoke.responder.resolve(
            {{"files", env("ZOLAN_TEST_FILES")}, {"admitted", admitted_commands()}});
        return true;
    }
    if (invoke.command == "test_may_go_on") {
        auto step = framework::read_command_arg<std::string>(invoke, "step");
        struct stat info;
        std::string signal = env("ZOLAN_TEST_SIGNALS") + "/" + step.value_or("");
        invoke.responder.resolve(step && stat(signal.c_str(), &info) == 0);
        return true;
    }
    return false;
}

// The host's own listener: what it hears goes to standard output.
class HostListenerPlugin final : public framework::Plugin {
  public:
    std::string_view name() const override { return "test_host_listener"; }
    std::expected<void, std::string> setup(const nlohmann::json&,
                                           framework::AppHandle& app) override {
        auto* events = app.events();
        if (!events) return std::unexpected("the built-in events are not there");
        for (const char* event : {"ping", "menu:activated"}) {
            events->listen(event, std::nullopt,
                           [](const framework::plugins::EventMessage& message) {
                               std::cout << "HOST_EVENT "
                                         << nlohmann::json{{"event", message.event},
                                                           {"payload", message.payload}}
                                                .dump()
                                         << std::endl;
                           });
        }
        return {};
    }
    bool handle(std::string_view, framework::Invoke&) override { return false; }
};

framework::AppContext test_context() {
    auto context = zolan::build_app_context(zolan::generated_asset_table());
    context.config.identifier = "ir.zolan.zazevavora.plugintest";
    if (!env("ZOLAN_TEST_PAGE").empty())
        context.config.app.windows.front().url = framework::AppPath{env("ZOLAN_TEST_PAGE")};
    return context;
}

}  // namespace

int main() {
    auto builder =
        framework::Builder()
            .plugin(framework::plugins::process_plugin())
            .plugin(framework::plugins::updater_plugin())
            .plugin(std::make_unique<HostListenerPlugin>())
            .invoke_handler([](framework::Invoke invoke) {
                return test_commands(invoke) || zolan::dispatch_command(std::move(invoke));
            });
    auto context = zolan::build_context_on_startup_thread(test_context);
    zolan::build_and_run(std::move(builder), std::move(context));
}
