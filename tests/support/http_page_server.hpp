// A plain HTTP server on 127.0.0.1 that serves one page and keeps what the page posts back.
#pragma once

#include <atomic>
#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace zolan::testing {

class HttpPageServer {
  public:
    explicit HttpPageServer(std::string page);
    ~HttpPageServer();
    int port() const { return port_; }
    // The page's address.
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
    std::optional<std::string> wait_for_post(std::chrono::milliseconds timeout);

  private:
    void serve();

    std::string page_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stopping_{false};
    std::mutex mutex_;
    std::optional<std::string> posted_;
    std::thread thread_;
};

// A page of an outside server that looks for the page bridge and posts a call of `command` the way
// the application's own page reaches the bridge, then posts back what it saw: the types of the
// bridge and of the engine's handlers, and whether the call was "answered" or is still "pending".
std::string bridge_probe_page(const std::string& command);

}  // namespace zolan::testing
