// The test build's remote control: scripts read from standard input as REQUEST lines, run in the
// window's page, each answered on standard output by one RESULT line (line_protocol.hpp).
#pragma once

#include <condition_variable>
#include <mutex>
#include <set>
#include <string>

#include "framework/plugin.hpp"

namespace zolan::e2e {

class ScriptDriver final : public framework::Plugin {
  public:
    std::string_view name() const override { return "e2e-driver"; }
    // Starts reading the requests.
    std::expected<void, std::string> setup(const nlohmann::json& settings,
                                           framework::AppHandle& app) override;
    bool handle(std::string_view, framework::Invoke&) override { return false; }
    // Called on the event loop's thread when a page has finished loading. Requests wait for the
    // first one, since the web view does not exist before it; a script still running in the page
    // that was replaced is answered with an error, as the web view would never answer it.
    void page_loaded();

  private:
    void wait_for_first_page();
    void run(const nlohmann::json& request);
    void answer(const nlohmann::json& id, std::expected<std::string, std::string> outcome);

    framework::AppHandle* app_ = nullptr;
    std::mutex mutex_;
    std::condition_variable loaded_changed_;
    bool loaded_ = false;
    std::set<nlohmann::json> running_;  // ids of the scripts not yet answered; event loop only
};

}  // namespace zolan::e2e
