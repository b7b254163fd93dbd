// The program's test build started by a test: scripts sent to its driver through a named pipe
// on its standard input, their results and the pages' loads read from its standard output.
#pragma once

#include <chrono>
#include <expected>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "child_process.hpp"

namespace zolan::e2e {

class CounterProgram {
  public:
    // Starts the program with this home folder (its web view's storage lives there) and these
    // further environment entries.
    CounterProgram(const std::filesystem::path& home, std::vector<std::string> environment);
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
    std::string standard_error() const { return child_.standard_error(); }

  private:
    // Reads one line of output and keeps it: a load, or a result by its id.
    bool read_line(std::chrono::steady_clock::time_point deadline);
    // Sends one request to the driver and waits for its result.
    std::expected<nlohmann::json, std::string> request(nlohmann::json request,
                                                       std::chrono::seconds timeout);
    bool group_ended(std::chrono::steady_clock::time_point deadline) const;

    std::filesystem::path pipe_path_;
    testing::ChildProcess child_;
    int requests_ = -1;
    int next_id_ = 0;
    std::vector<std::string> loads_;
    std::vector<nlohmann::json> results_;
};

}  // namespace zolan::e2e
