#include "platform/tcp.hpp"

#include <fcntl.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/posix/connect_within.hpp"
#include "platform/progress_deadline.hpp"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

class Socket {
  public:
    explicit Socket(int fd) : fd_(fd) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() {
        if (fd_ >= 0) ::close(fd_);
    }
    int fd() const { return fd_; }

  private:
    int fd_;
};

// Builds the system's form of the address; returns its length.
socklen_t to_sockaddr(const SocketAddress& address, sockaddr_storage& storage) {
    std::memset(&storage, 0, sizeof storage);
    if (address.family == SocketAddress::Family::ipv4) {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
        v4->sin_family = AF_INET;
        v4->sin_port = htons(address.port);
        std::memcpy(&v4->sin_addr, address.host.data(), 4);
        return sizeof(sockaddr_in);
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(address.port);
    std::memcpy(&v6->sin6_addr, address.host.data(), 16);
    return sizeof(sockaddr_in6);
}

int milliseconds_until(Clock::time_point deadline) {
    auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

// Waits until the socket can take bytes or the deadline passes; false on the deadline.
std::expected<bool, int> wait_writable(int fd, Clock::time_point deadline) {
    while (true) {
        pollfd entry{.fd = fd, .events = POLLOUT, .revents = 0};
        int ready = ::poll(&entry, 1, milliseconds_until(deadline));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return std::unexpected(errno);
    }
}

std::expected<void, TcpError> connect_with_timeout(int fd, const SocketAddress& address,
                                                   std::chrono::milliseconds timeout) {
    sockaddr_storage storage;
    socklen_t length = to_sockaddr(address, storage);
    auto connected = connect_within(fd, reinterpret_cast<sockaddr*>(&storage), length, timeout);
    if (!connected) return std::unexpected(TcpError{TcpFailure::connect_failed, connected.error()});
    if (!*connected) return std::unexpected(TcpError{TcpFailure::connect_timed_out});
    return {};
}

std::expected<void, TcpError> pending_error(int fd, int fallback) {
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
    if (error == 0) error = fallback;
    if (error == 0) return {};
    return std::unexpected(TcpError{TcpFailure::send_failed, error});
}

// Hands the socket as many bytes as it takes now; stops when it would block.
std::expected<void, TcpError> send_what_fits(int fd, std::span<const std::uint8_t>& data,
                                             ProgressDeadline& deadline) {
    while (!data.empty()) {
        // MSG_NOSIGNAL: a printer that hangs up must give an error, not end the program.
        ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            data = data.subspan(static_cast<std::size_t>(sent));
            deadline.moved_on();
            continue;
        }
        if (sent == 0) return std::unexpected(TcpError{TcpFailure::send_wrote_zero});
        if (errno == EINTR) continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK) return {};
        return std::unexpected(TcpError{TcpFailure::send_failed, errno});
    }
    return {};
}

// Sends everything and waits until the peer has acknowledged it: SIOCOUTQ counts the bytes sent
// but not acknowledged and those not sent yet. Every byte the socket takes and every drop of
// that count is progress. An acknowledgement raises no event, so the count is looked at often.
std::expected<void, TcpError> deliver(int fd, std::span<const std::uint8_t> data,
                                      ProgressDeadline deadline) {
    constexpr int look_interval_ms = 1;
    int waiting = 0;
    while (true) {
        if (auto sent = send_what_fits(fd, data, deadline); !sent) return sent;
        int queued = 0;
        if (::ioctl(fd, SIOCOUTQ, &queued) != 0)
            return std::unexpected(TcpError{TcpFailure::send_failed, errno});
        if (queued < waiting) deadline.moved_on();
        waiting = queued;
        // A reset empties the queue too: only a socket without an error has delivered.
        if (data.empty() && waiting == 0) return pending_error(fd, 0);
        if (deadline.passed()) return std::unexpected(TcpError{TcpFailure::send_timed_out});
        pollfd entry{
            .fd = fd, .events = static_cast<short>(data.empty() ? 0 : POLLOUT), .revents = 0};
        int ready =
            ::poll(&entry, 1, std::min(look_interval_ms, milliseconds_until(deadline.at())));
        // While bytes are left the next send reports a broken connection itself.
        if (ready > 0 && (entry.revents & (POLLERR | POLLHUP)) && data.empty())
            return pending_error(fd, EPIPE);
    }
}

}  // namespace

std::expected<bool, int> connect_within(int fd, const sockaddr* address, socklen_t length,
                                        std::chrono::milliseconds timeout) {
    auto deadline = Clock::now() + timeout;
    if (::connect(fd, address, length) == 0) return true;
    if (errno != EINPROGRESS && errno != EINTR) return std::unexpected(errno);
    auto writable = wait_writable(fd, deadline);
    if (!writable || !*writable) return writable;
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
    if (error != 0) return std::unexpected(error);
    return true;
}

std::expected<void, TcpError> send_all_to(const SocketAddress& address,
                                          std::span<const std::uint8_t> data,
                                          const TcpSendOptions& options) {
    int family = address.family == SocketAddress::Family::ipv4 ? AF_INET : AF_INET6;
    // Non-blocking, so that both the connect and the sends wait only as long as we allow.
    Socket socket(::socket(family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (socket.fd() < 0) return std::unexpected(TcpError{TcpFailure::connect_failed, errno});
    if (auto connected = connect_with_timeout(socket.fd(), address, options.connect_timeout);
        !connected)
        return connected;
    return deliver(socket.fd(), data, ProgressDeadline(options.progress_bound, options.send_cap));
}

}  // namespace platform
