// A program started by a test: lines written to its standard input, its standard output read line
// by line, standard error kept in a file, and the whole process group stopped when the test is
// done.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace zolan::testing {

class ChildProcess {
  public:
    // Environment entries "NAME=value" are added to (or replace) the test's own environment;
    // "NAME=" alone removes NAME.
    ChildProcess(std::vector<std::string> argv, std::vector<std::string> environment);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The next line of standard output that begins with prefix (without it), or nothing when
    // none came within the time or the program ended.
    std::optional<std::string> wait_for_line(const std::string& prefix,
                                             std::chrono::milliseconds timeout);
    // Writes the line and its end to the program's standard input; false when it takes no more.
    bool write_line(const std::string& line);
    // The exit status, or nothing if the program did not end within the time.
    std::optional<int> wait_for_exit(std::chrono::milliseconds timeout);
    std::string standard_error() const;
    void terminate();
    int pid() const { return pid_; }

  private:
    bool read_more(std::chrono::steady_clock::time_point deadline);

    int pid_ = -1;
    int stdout_fd_ = -1;
    int stdin_fd_ = -1;
    std::string stderr_path_;
    std::string buffer_;
    std::optional<int> status_;
};

// Runs a command through the shell and returns its standard output.
std::string shell_output(const std::string& command);

}  // namespace zolan::testing
