#include "platform/tcp.hpp"

#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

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
    auto deadline = Clock::now() + timeout;
    if (::connect(fd, reinterpret_cast<sockaddr*>(&storage), length) == 0) return {};
    if (errno != EINPROGRESS && errno != EINTR)
        return std::unexpected(TcpError{TcpFailure::connect_failed, errno});
    auto writable = wait_writable(fd, deadline);
    if (!writable) return std::unexpected(TcpError{TcpFailure::connect_failed, writable.error()});
    if (!*writable) return std::unexpected(TcpError{TcpFailure::connect_timed_out});
    int error = 0;
    socklen_t size = sizeof error;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) != 0) error = errno;
    if (error != 0) return std::unexpected(TcpError{TcpFailure::connect_failed, error});
    return {};
}

std::expected<void, TcpError> send_everything(int fd, std::span<const std::uint8_t> data,
                                              std::chrono::milliseconds bound) {
    auto deadline = Clock::now() + bound;
    while (!data.empty()) {
        // MSG_NOSIGNAL: a printer that hangs up must give an error, not end the program.
        ssize_t sent = ::send(fd, data.data(), data.size(), MSG_NOSIGNAL);
        if (sent > 0) {
            data = data.subspan(static_cast<std::size_t>(sent));
            continue;
        }
        if (sent == 0) return std::unexpected(TcpError{TcpFailure::send_wrote_zero});
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK)
            return std::unexpected(TcpError{TcpFailure::send_failed, errno});
        auto writable = wait_writable(fd, deadline);
        if (!writable) return std::unexpected(TcpError{TcpFailure::send_failed, writable.error()});
        if (!*writable) return std::unexpected(TcpError{TcpFailure::send_timed_out});
    }
    return {};
}

}  // namespace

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
    return send_everything(socket.fd(), data, options.send_bound);
}

}  // namespace platform
