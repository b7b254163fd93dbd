#include "loopback_listener.hpp"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace devices_test {
namespace {

// A socket bound to a loopback port (0: any free one); `listen_backlog` < 0 leaves it not
// listening.
int bound_socket(bool ipv6, int listen_backlog, int receive_buffer, std::uint16_t& port) {
    int fd = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) throw std::runtime_error("socket failed");
    int reuse = 1;
    if (port != 0) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &reuse, sizeof reuse);
    if (receive_buffer > 0)
        ::setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &receive_buffer, sizeof receive_buffer);
    sockaddr_storage storage{};
    socklen_t length;
    if (ipv6) {
        auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
        v6->sin6_family = AF_INET6;
        v6->sin6_addr = in6addr_loopback;
        v6->sin6_port = htons(port);
        length = sizeof *v6;
    } else {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
        v4->sin_family = AF_INET;
        v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        v4->sin_port = htons(port);
        length = sizeof *v4;
    }
    if (::bind(fd, reinterpret_cast<sockaddr*>(&storage), length) != 0)
        throw std::runtime_error("bind failed");
    if (listen_backlog >= 0 && ::listen(fd, listen_backlog) != 0)
        throw std::runtime_error("listen failed");
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &length);
    port = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                      : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
    return fd;
}

bool wait_readable(int fd, int timeout_ms) {
    pollfd entry{.fd = fd, .events = POLLIN, .revents = 0};
    return ::poll(&entry, 1, timeout_ms) > 0;
}

}  // namespace

int connection_refused_error() {
    return ECONNREFUSED;
}

std::vector<int> connection_reset_errors() {
    return {ECONNRESET, EPIPE};
}

ReceivingListener::ReceivingListener(bool ipv6, std::uint16_t port, ReadingPace pace)
    : port_(port) {
    fd_ = bound_socket(ipv6, 4, pace.receive_buffer, port_);
    thread_ = std::thread([this, pace] {
        int listener = static_cast<int>(fd_);
        if (!wait_readable(listener, 20000)) return;
        int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) return;
        std::uint8_t chunk[65536];
        std::size_t taken = 0;
        while (wait_readable(connection, 20000)) {
            std::size_t wanted = sizeof chunk;
            if (pace.chunk > 0) wanted = std::min(wanted, pace.chunk - taken);
            ssize_t count = ::read(connection, chunk, wanted);
            if (count <= 0) break;
            bytes_.insert(bytes_.end(), chunk, chunk + count);
            taken += static_cast<std::size_t>(count);
            if (taken == pace.chunk) {
                std::this_thread::sleep_for(pace.rest);
                taken = 0;
            }
        }
        ::close(connection);
    });
}

ReceivingListener::~ReceivingListener() {
    if (thread_.joinable()) thread_.join();
    ::close(static_cast<int>(fd_));
}

std::vector<std::uint8_t> ReceivingListener::received() {
    if (thread_.joinable()) thread_.join();
    return bytes_;
}

ResettingListener::ResettingListener(std::size_t before_reset) : port_(0) {
    fd_ = bound_socket(false, 4, 0, port_);
    thread_ = std::thread([this, before_reset] {
        int listener = static_cast<int>(fd_);
        if (!wait_readable(listener, 20000)) return;
        int connection = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) return;
        std::vector<std::uint8_t> chunk(before_reset);
        std::size_t taken = 0;
        while (taken < before_reset && wait_readable(connection, 20000)) {
            ssize_t count = ::read(connection, chunk.data(), before_reset - taken);
            if (count <= 0) break;
            taken += static_cast<std::size_t>(count);
        }
        // The end of its reply first, as a printer closing a job does; then a linger time of
        // zero makes the close a reset.
        ::shutdown(connection, SHUT_WR);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        linger reset{.l_onoff = 1, .l_linger = 0};
        ::setsockopt(connection, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        ::close(connection);
    });
}
ResettingListener::~ResettingListener() {
    thread_.join();
    ::close(static_cast<int>(fd_));
}

StalledListener::StalledListener() : port_(0) {
    fd_ = bound_socket(false, 4, 4096, port_);
}
StalledListener::~StalledListener() {
    ::close(static_cast<int>(fd_));
}

FullQueueListener::FullQueueListener() : port_(0) {
    fd_ = bound_socket(false, 0, 0, port_);
    // With a backlog of 0 the queue holds one connection; three make sure it is full.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port_);
    for (int i = 0; i < 3; ++i) {
        int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
        waiting_.push_back(fd);
    }
    ::usleep(100000);  // lets the handshakes that can complete do so
}

FullQueueListener::~FullQueueListener() {
    for (auto fd : waiting_) ::close(static_cast<int>(fd));
    ::close(static_cast<int>(fd_));
}

ClosedPort::ClosedPort() : port_(0) {
    fd_ = bound_socket(false, -1, 0, port_);
}
ClosedPort::~ClosedPort() {
    ::close(static_cast<int>(fd_));
}

}  // namespace devices_test
