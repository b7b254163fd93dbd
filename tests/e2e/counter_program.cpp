#include "counter_program.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "x_window.hpp"

namespace zolan::e2e {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

std::filesystem::path make_request_pipe(const std::filesystem::path& home) {
    std::filesystem::create_directories(home);
    auto path = home / "driver-requests";
    std::filesystem::remove(path);
    if (::mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo " + path.string());
    return path;
}

std::vector<std::string> program_environment(const std::filesystem::path& home,
                                             std::vector<std::string> more) {
    more.push_back("HOME=" + home.string());
    more.push_back("XDG_DATA_HOME=" + (home / "data").string());
    more.push_back("XDG_CACHE_HOME=" + (home / "cache").string());
    more.push_back("XDG_CONFIG_HOME=" + (home / "config").string());
    return more;
}

// What every script starts with: the page helpers, as plain declarations in its function body.
const std::string& page_helpers() {
    static const std::string text = [] {
        std::ifstream in(std::string(ZOLAN_SOURCE_DIR) + "/tests/e2e/page_helpers.js");
        std::stringstream content;
        content << in.rdbuf();
        return content.str();
    }();
    return text;
}

// The pipe has no reader until the shell has started and opened it.
int open_for_writing(const std::filesystem::path& path, std::chrono::seconds timeout) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, 0);
            return fd;
        }
        if (errno != ENXIO || Clock::now() > deadline) return -1;
        std::this_thread::sleep_for(20ms);
    }
}

bool write_all(int fd, std::string text) {
    while (!text.empty()) {
        ssize_t written = ::write(fd, text.data(), text.size());
        if (written <= 0) return false;
        text.erase(0, static_cast<std::size_t>(written));
    }
    return true;
}

}  // namespace

CounterProgram::CounterProgram(const std::filesystem::path& home,
                               std::vector<std::string> environment)
    : pipe_path_(make_request_pipe(home)),
      child_({"/bin/sh", "-c", "exec \"$0\" <\"$1\"", ZOLAN_E2E_APP, pipe_path_.string()},
             program_environment(home, std::move(environment))) {
    // A program that died leaves the pipe without a reader: writing then fails, not the test.
    ::signal(SIGPIPE, SIG_IGN);
    requests_ = open_for_writing(pipe_path_, 20s);
}

CounterProgram::~CounterProgram() {
    stop_all(10s);
    if (requests_ >= 0) ::close(requests_);
    std::filesystem::remove(pipe_path_);
}

bool CounterProgram::read_line(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left <= 0ms) return false;
    auto line = child_.wait_for_line("", left);
    if (!line) return false;
    if (line->starts_with("LOADED ")) loads_.push_back(line->substr(7));
    if (line->starts_with("RESULT ")) {
        auto result = nlohmann::json::parse(line->substr(7), nullptr, false);
        if (result.is_object()) results_.push_back(std::move(result));
    }
    return true;
}

std::expected<nlohmann::json, std::string> CounterProgram::run(const std::string& body,
                                                               const nlohmann::json& args,
                                                               std::chrono::seconds timeout) {
    std::string script = page_helpers() + "\nconst args = " + args.dump() + ";\n" + body;
    return request({{"script", script}}, timeout);
}

std::expected<std::string, std::string> CounterProgram::invoke_key(std::chrono::seconds timeout) {
    auto key = request({{"invoke_key", true}}, timeout);
    if (!key) return std::unexpected(key.error());
    if (!key->is_string()) return std::unexpected("the driver gave no key");
    return key->get<std::string>();
}

std::expected<nlohmann::json, std::string> CounterProgram::request(nlohmann::json request,
                                                                   std::chrono::seconds timeout) {
    int id = next_id_++;
    request["id"] = id;
    if (requests_ < 0 || !write_all(requests_, request.dump() + "\n"))
        return std::unexpected("the program takes no requests");
    auto deadline = Clock::now() + timeout;
    for (;;) {
        for (auto& result : results_) {
            if (result["id"] != id) continue;
            if (result["ok"] == true) return result["value"];
            return std::unexpected(result.value("error", std::string("the script failed")));
        }
        if (!read_line(deadline)) return std::unexpected("no result from the program in time");
    }
}

bool CounterProgram::wait_for_load(const std::string& url, std::chrono::seconds timeout) {
    auto deadline = Clock::now() + timeout;
    for (;;) {
        for (const auto& loaded : loads_)
            if (loaded == url) return true;
        if (!read_line(deadline)) return false;
    }
}

// The web view's helper processes share the program's group and end after it.
bool CounterProgram::group_ended(Clock::time_point deadline) const {
    while (::kill(-child_.pid(), 0) == 0) {
        if (Clock::now() > deadline) return false;
        std::this_thread::sleep_for(20ms);
    }
    return true;
}

bool CounterProgram::close_window(std::chrono::seconds timeout) {
    auto deadline = Clock::now() + timeout;
    auto window = testing::wait_for_window(child_.pid(), timeout);
    if (!window) return false;
    testing::shell_output("wmctrl -i -c " + *window);
    auto status = child_.wait_for_exit(timeout);
    // Not stopped: the web view's storage process writes what the pages stored as it ends.
    return status == 0 && group_ended(deadline);
}

bool CounterProgram::stop_all(std::chrono::seconds timeout) {
    child_.terminate();
    return group_ended(Clock::now() + timeout);
}

}  // namespace zolan::e2e
