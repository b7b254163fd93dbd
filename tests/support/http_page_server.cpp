/*
 * Serves one fixed page on a loopback port from a background thread, one connection at a time. A
 * POST has its body stored in posted_ under the mutex, where wait_for_post looks for it, and is
 * answered "ok"; other requests get the page whatever their path. The probe page built at the end
 * is a client for this: its script posts its findings back to the server it came from.
 */
#include "http_page_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace zolan::testing {

HttpPageServer::HttpPageServer(std::string page) : page_(std::move(page)) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // The port is still zero here, so the system picks a free one; getsockname reads it back for
    // url().
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 8);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    // Started last, because serve() uses the listener at once.
    thread_ = std::thread([this] { serve(); });
}

HttpPageServer::~HttpPageServer() {
    stopping_ = true;
    // The thread must be gone before the listener it polls is closed.
    thread_.join();
    close(listener_);
}

std::optional<std::string> HttpPageServer::wait_for_post(std::chrono::milliseconds timeout) {
    auto deadline = std::chrono::steady_clock::now() + timeout;
    while (std::chrono::steady_clock::now() < deadline) {
        {
            std::lock_guard lock(mutex_);
            // The post is copied, not taken: a second call gives it again until another POST
            // replaces it.
            if (posted_) return posted_;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

void HttpPageServer::serve() {
    while (!stopping_) {
        pollfd fd{listener_, POLLIN, 0};
        // The short timeout brings the loop back to stopping_ about every 100 ms when nobody
        // connects.
        if (poll(&fd, 1, 100) <= 0) continue;
        int client = accept(listener_, nullptr, nullptr);
        if (client < 0) continue;
        std::string request;
        char chunk[4096];
        // Read the head, then as much body as Content-Length says.
        for (;;) {
            pollfd in{client, POLLIN, 0};
            // Two seconds of silence end the reading, so a stalled client cannot hold the thread
            // for good.
            if (poll(&in, 1, 2000) <= 0) break;
            ssize_t n = read(client, chunk, sizeof chunk);
            if (n <= 0) break;
            request.append(chunk, static_cast<std::size_t>(n));
            auto head_end = request.find("\r\n\r\n");
            if (head_end == std::string::npos) continue;
            std::size_t body_length = 0;
            // Only a match inside the head counts, not the same words in a body. The name with its
            // colon and space is 16 characters long.
            if (auto at = request.find("Content-Length: ");
                at != std::string::npos && at < head_end)
                body_length = std::stoul(request.substr(at + 16));
            // With the head ending at 100 and a length of 20, the request is complete at 124
            // bytes.
            if (request.size() >= head_end + 4 + body_length) break;
        }
        std::string body = page_;
        if (request.starts_with("POST")) {
            std::lock_guard lock(mutex_);
            posted_ = request.substr(request.find("\r\n\r\n") + 4);
            body = "ok";
        }
        std::string response =
            "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n"
            "Connection: close\r\nContent-Length: " +
            std::to_string(body.size()) + "\r\n\r\n" + body;
        (void)!write(client, response.data(), response.size());
        close(client);
    }
}

std::string bridge_probe_page(const std::string& command) {
    return R"HTML(<!doctype html><meta charset="utf-8"><script>
(async () => {
  const seen = { bridge: typeof window.__ZOLAN_HOST__, webkit: typeof window.webkit };
  const answered = new Promise((resolve) => window.addEventListener("message", (event) => {
    if (event.data?.zolanBridge === "reply") resolve("answered");
  }));
  window.postMessage({ zolanBridge: "call", id: 1, command: ")HTML" +
           command + R"HTML(", args: "{}" }, "*");
  seen.posted = await Promise.race([answered,
      new Promise((resolve) => setTimeout(() => resolve("pending"), 1500))]);
  await fetch("/seen", { method: "POST", body: JSON.stringify(seen) });
})();
</script>)HTML";
}

}  // namespace zolan::testing
