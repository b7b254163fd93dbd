// An application on the same framework as the program, with pages of its own that call the
// built-in plug-ins. Besides the start page the test names and the test's go-aheads
// (test_app.hpp) it takes ZOLAN_TEST_FILES, a folder of files the pages read through
// "plugin:image|from_path". Its command "test_unanswered" is taken and never answered.
#include "test_app.hpp"

#include <string>

#include "build_app_context.hpp"
#include "dispatch_command.hpp"
#include "framework/app_handle.hpp"
#include "framework/plugins/event_hub.hpp"
#include "framework/plugins/process.hpp"
#include "framework/plugins/updater.hpp"
#include "generated_asset_table.hpp"
#include "startup.hpp"

namespace {

// Every plug-in command the resolved table admits.
nlohmann::json admitted_commands() {
    nlohmann::json keys = nlohmann::json::array();
    for (const auto& [key, grants] : zolan::resolved_permission_table().allowed)
        keys.push_back(key);
    return keys;
}

bool test_commands(framework::Invoke& invoke) {
    // Taken and let go without an answer, as a handler that loses a call would.
    if (invoke.command == "test_unanswered") return true;
    if (invoke.command == "test_settings") {
        invoke.responder.resolve({{"files", zolan::test_app::setting("ZOLAN_TEST_FILES")},
                                  {"admitted", admitted_commands()}});
        return true;
    }
    return zolan::test_app::answer_test_command(invoke);
}

// The host's own listener: what it hears goes to the test as HOST_EVENT lines.
class HostListenerPlugin final : public framework::Plugin {
  public:
    std::string_view name() const override { return "test_host_listener"; }
    std::expected<void, std::string> setup(const nlohmann::json&,
                                           framework::AppHandle& app) override {
        auto* events = app.events();
        if (!events) return std::unexpected("the built-in events are not there");
        for (const char* event : {"ping", "menu:activated"}) {
            events->listen(
                event, std::nullopt, [](const framework::plugins::EventMessage& message) {
                    zolan::test_app::tell("HOST_EVENT",
                                          {{"event", message.event}, {"payload", message.payload}});
                });
        }
        return {};
    }
    bool handle(std::string_view, framework::Invoke&) override { return false; }
};

framework::AppContext test_context() {
    auto context = zolan::build_app_context(zolan::generated_asset_table());
    context.config.identifier = "ir.zolan.zazevavora.plugintest";
    zolan::test_app::open_test_page(context);
    return context;
}

}  // namespace

int main() {
    zolan::test_app::read_test_lines();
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
