// The program's test build started by a test: scripts sent to its driver as REQUEST lines on its
// standard input, their results and the pages' loads read from its standard output.
#pragma once

#include <chrono>
#include <expected>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app_under_test.hpp"

namespace zolan::e2e {

class CounterProgram {
  public:
    // Starts the program with these environment entries (test_home.hpp gives its home folders,
    // where its web view's storage lives).
    explicit CounterProgram(std::vector<std::string> environment);
    // Stops the program and every process of its group.
    ~CounterProgram();
    CounterProgram(const CounterProgram&) = delete;
    CounterProgram& operator=(const CounterProgram&) = delete;

    // Runs a function body in the window's page after the page helpers, with `args` as the
    // constant of that name: the value it returns (a promise is awaited), or the script's error.
    std::expected<nlohmann::json, std::string> run(const std::string& body,
                                                   const nlohmann::json& args,
                                                   std::chrono::seconds timeout);
    // The invoke key of the program's page bridge, which no page can read.
    std::expected<std::string, std::string> invoke_key(std::chrono::seconds timeout);
    // Waits until a page with this address has finished loading; loads seen before count.
    bool wait_for_load(const std::string& url, std::chrono::seconds timeout);
    // Closes the window as a person does, with the window manager's close; true when the program
    // ended with status 0 and every process of its group ended after it, within the time.
    bool close_window(std::chrono::seconds timeout);
    // Stops the program; true when no process of its group is left within the time.
    bool stop_all(std::chrono::seconds timeout);
    std::string standard_error() const { return app_.standard_error(); }

  private:
    // Sends one request to the driver and waits for its result.
    std::expected<nlohmann::json, std::string> request(nlohmann::json request,
                                                       std::chrono::seconds timeout);
    bool group_ended(std::chrono::steady_clock::time_point deadline) const;

    testing::AppUnderTest app_;
    int next_id_ = 0;
};

}  // namespace zolan::e2e
