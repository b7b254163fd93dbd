/*
 * Runs a program in a process group of its own, with pipes on its standard input and output and a
 * temporary file for its standard error. Output moves from the pipe through read_more into
 * buffer_, where wait_for_line takes whole lines out of it. The exit status is polled for and kept
 * in status_. The destructor stops the group before it closes the pipes and removes the error
 * file.
 */
#include "child_process.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace zolan::testing {

ChildProcess::ChildProcess(std::vector<std::string> argv, std::vector<std::string> environment) {
    char stderr_template[] = "/tmp/zolan-child-stderr-XXXXXX";
    int stderr_fd = mkstemp(stderr_template);
    // mkstemp has put the real name into the array itself; standard_error and the destructor need
    // it later.
    stderr_path_ = stderr_template;
    // The parent's ends are closed on exec, so that no other program the test starts holds them.
    int output_fds[2], input_fds[2];
    if (stderr_fd < 0 || pipe2(output_fds, O_CLOEXEC) != 0 || pipe2(input_fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe");

    std::vector<std::string> env_entries;
    for (char** e = environ; *e; ++e) env_entries.emplace_back(*e);
    for (const auto& entry : environment) {
        std::string name = entry.substr(0, entry.find('='));
        // The "=" keeps longer names apart: "DISPLAY=:1" drops "DISPLAY=:0" but not "DISPLAY_X=1".
        std::erase_if(env_entries, [&](const std::string& e) { return e.starts_with(name + "="); });
        // "DISPLAY=" has 8 characters, no more than its name and "=", so it ends as a removal.
        if (entry.size() > name.size() + 1) env_entries.push_back(entry);
    }

    pid_ = fork();
    if (pid_ == 0) {
        // Set here and again in the parent, so that the group exists whichever of the two runs
        // first.
        setpgid(0, 0);
        // Copies made by dup2 stay open across execve, while the original pipe ends close there.
        dup2(input_fds[0], STDIN_FILENO);
        dup2(output_fds[1], STDOUT_FILENO);
        dup2(stderr_fd, STDERR_FILENO);
        std::vector<char*> args, envp;
        for (auto& a : argv) args.push_back(a.data());
        args.push_back(nullptr);
        for (auto& e : env_entries) envp.push_back(e.data());
        envp.push_back(nullptr);
        // execve does not search PATH, so argv[0] must be a path. It returns only on failure;
        // _exit then skips the exit handlers and buffers copied from the test.
        execve(args[0], args.data(), envp.data());
        _exit(127);
    }
    setpgid(pid_, pid_);
    // While the parent held this writing end, reading would not reach end of file after the
    // program ended.
    close(output_fds[1]);
    close(input_fds[0]);
    close(stderr_fd);
    stdout_fd_ = output_fds[0];
    stdin_fd_ = input_fds[1];
    // A program that has ended leaves its input without a reader: writing then fails, not the test.
    signal(SIGPIPE, SIG_IGN);
}

ChildProcess::~ChildProcess() {
    terminate();
    if (stdout_fd_ >= 0) close(stdout_fd_);
    if (stdin_fd_ >= 0) close(stdin_fd_);
    unlink(stderr_path_.c_str());
}

bool ChildProcess::read_more(std::chrono::steady_clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    // A negative timeout would make poll wait without limit.
    if (left.count() <= 0) return false;
    pollfd fd{stdout_fd_, POLLIN, 0};
    if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) return false;
    char chunk[4096];
    ssize_t n = read(stdout_fd_, chunk, sizeof chunk);
    // End of file and errors give false just as a timeout does.
    if (n <= 0) return false;
    buffer_.append(chunk, static_cast<std::size_t>(n));
    return true;
}

std::optional<std::string> ChildProcess::wait_for_line(const std::string& prefix,
                                                       std::chrono::milliseconds timeout) {
    // One deadline covers all the reads, so a talkative program cannot stretch the wait.
    auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        for (auto end = buffer_.find('\n'); end != std::string::npos; end = buffer_.find('\n')) {
            std::string line = buffer_.substr(0, end);
            // Lines before the match are dropped for good, so callers must wait for lines in the
            // order they come. An unfinished line stays for the next read.
            buffer_.erase(0, end + 1);
            if (line.starts_with(prefix)) return line.substr(prefix.size());
        }
        if (!read_more(deadline)) return std::nullopt;
    }
}

bool ChildProcess::write_line(const std::string& line) {
    std::string text = line + "\n";
    while (!text.empty()) {
        // A pipe may take only part of the text; the rest goes round again.
        ssize_t written = write(stdin_fd_, text.data(), text.size());
        if (written <= 0) return false;
        text.erase(0, static_cast<std::size_t>(written));
    }
    return true;
}

std::optional<int> ChildProcess::wait_for_exit(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    // waitpid hands out the status only once, so later calls answer from status_.
    while (!status_) {
        int status = 0;
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            // Death by a signal follows the shell's convention: SIGKILL, 9, gives 137.
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            break;
        }
        if (std::chrono::steady_clock::now() > deadline) return std::nullopt;
        usleep(20000);
    }
    return status_;
}

std::string ChildProcess::standard_error() const {
    std::ifstream in(stderr_path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void ChildProcess::terminate() {
    // Without a child pid_ is -1, and -pid_ would address process 1.
    if (pid_ <= 0) return;
    if (!status_) {
        kill(-pid_, SIGTERM);
        if (!wait_for_exit(std::chrono::seconds(5))) {
            kill(-pid_, SIGKILL);
            wait_for_exit(std::chrono::seconds(5));
        }
    }
    // The web view's helper processes share the group; none may outlive the test.
    kill(-pid_, SIGKILL);
}

// Gives an empty string if the shell cannot be started; the command's exit status is dropped.
std::string shell_output(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char chunk[4096];
    while (std::size_t n = fread(chunk, 1, sizeof chunk, pipe)) output.append(chunk, n);
    pclose(pipe);
    return output;
}

}  // namespace zolan::testing
