#include "script_driver.hpp"

#include "framework/app_state.hpp"
#include "test_app.hpp"

namespace zolan::e2e {
namespace {

void print_result(const nlohmann::json& id, std::expected<std::string, std::string> outcome) {
    nlohmann::json result{{"id", id}, {"ok", outcome.has_value()}};
    if (outcome) {
        auto value = nlohmann::json::parse(*outcome, nullptr, false);
        result["value"] = value.is_discarded() ? nlohmann::json(*outcome) : value;
    } else {
        result["error"] = outcome.error();
    }
    zolan::test_app::tell("RESULT", result);
}

}  // namespace

std::expected<void, std::string> ScriptDriver::setup(const nlohmann::json&,
                                                     framework::AppHandle& app) {
    app_ = &app;
    test_app::read_test_lines([this](const testing::ProtocolLine& line) {
        if (line.kind != "REQUEST") return;
        wait_for_first_page();
        app_->webview().post_to_event_loop([this, request = line.value] { run(request); });
    });
    return {};
}

void ScriptDriver::page_loaded() {
    for (const auto& id : running_) print_result(id, std::unexpected("the page was replaced"));
    running_.clear();
    std::lock_guard lock(mutex_);
    loaded_ = true;
    loaded_changed_.notify_all();
}

void ScriptDriver::wait_for_first_page() {
    std::unique_lock lock(mutex_);
    loaded_changed_.wait(lock, [this] { return loaded_; });
}

// On the event loop's thread, where the web view may be used.
void ScriptDriver::run(const nlohmann::json& request) {
    // The key only the bridge's relay knows, for tests that play an attacker who has it.
    if (request.is_object() && request.value("invoke_key", false)) {
        auto& state = static_cast<framework::App::State&>(*app_);
        print_result(request.value("id", nlohmann::json()),
                     nlohmann::json(state.bridge->invoke_key()).dump());
        return;
    }
    if (!request.is_object() || !request.contains("script") || !request["script"].is_string()) {
        print_result(request.is_object() ? request.value("id", nlohmann::json()) : nullptr,
                     std::unexpected("not a request: " + request.dump()));
        return;
    }
    nlohmann::json id = request.value("id", nlohmann::json());
    running_.insert(id);
    app_->webview().evaluate_script("main", request["script"].get<std::string>(),
                                    [this, id](std::expected<std::string, std::string> outcome) {
                                        answer(id, std::move(outcome));
                                    });
}

void ScriptDriver::answer(const nlohmann::json& id,
                          std::expected<std::string, std::string> outcome) {
    if (running_.erase(id) == 0) return;  // answered already when its page was replaced
    print_result(id, std::move(outcome));
}

}  // namespace zolan::e2e
