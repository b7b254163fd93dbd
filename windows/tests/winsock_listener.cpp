// The loopback listeners of the device tests, on Winsock.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <stdexcept>

#include "loopback_listener.hpp"

namespace devices_test {
namespace {

// Winsock is counted: every listener keeps it started for its own life.
void start_winsock() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("WSAStartup failed");
}

SOCKET bound_socket(bool ipv6, int listen_backlog, int receive_buffer, std::uint16_t& port) {
    start_winsock();
    SOCKET s = socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) throw std::runtime_error("socket failed");
    if (receive_buffer > 0)
        setsockopt(s, SOL_SOCKET, SO_RCVBUF, reinterpret_cast<const char*>(&receive_buffer),
                   sizeof receive_buffer);
    sockaddr_storage storage{};
    int length;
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
    if (bind(s, reinterpret_cast<sockaddr*>(&storage), length) != 0)
        throw std::runtime_error("bind failed: " + std::to_string(WSAGetLastError()));
    if (listen_backlog >= 0 && listen(s, listen_backlog) != 0)
        throw std::runtime_error("listen failed");
    getsockname(s, reinterpret_cast<sockaddr*>(&storage), &length);
    port = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                      : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
    return s;
}

void close_socket(std::intptr_t s) {
    closesocket(static_cast<SOCKET>(s));
    WSACleanup();
}

bool wait_readable(SOCKET s, int timeout_ms) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(s, &readable);
    timeval timeout{.tv_sec = timeout_ms / 1000, .tv_usec = (timeout_ms % 1000) * 1000};
    return select(0, &readable, nullptr, nullptr, &timeout) > 0;
}

}  // namespace

int connection_refused_error() {
    return WSAECONNREFUSED;
}

ReceivingListener::ReceivingListener(bool ipv6, std::uint16_t port) : port_(port) {
    fd_ = static_cast<std::intptr_t>(bound_socket(ipv6, 4, 0, port_));
    thread_ = std::thread([this] {
        auto listener = static_cast<SOCKET>(fd_);
        if (!wait_readable(listener, 20000)) return;
        SOCKET connection = accept(listener, nullptr, nullptr);
        if (connection == INVALID_SOCKET) return;
        char chunk[65536];
        while (wait_readable(connection, 20000)) {
            int count = recv(connection, chunk, sizeof chunk, 0);
            if (count <= 0) break;
            bytes_.insert(bytes_.end(), chunk, chunk + count);
        }
        closesocket(connection);
    });
}

ReceivingListener::~ReceivingListener() {
    if (thread_.joinable()) thread_.join();
    close_socket(fd_);
}

std::vector<std::uint8_t> ReceivingListener::received() {
    if (thread_.joinable()) thread_.join();
    return bytes_;
}

StalledListener::StalledListener() : port_(0) {
    fd_ = static_cast<std::intptr_t>(bound_socket(false, 4, 4096, port_));
}
StalledListener::~StalledListener() {
    close_socket(fd_);
}

FullQueueListener::FullQueueListener() : port_(0) {
    fd_ = static_cast<std::intptr_t>(bound_socket(false, 0, 0, port_));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(port_);
    for (int i = 0; i < 3; ++i) {
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        u_long non_blocking = 1;
        ioctlsocket(s, FIONBIO, &non_blocking);
        connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        waiting_.push_back(static_cast<std::intptr_t>(s));
    }
    Sleep(100);
}

FullQueueListener::~FullQueueListener() {
    for (auto s : waiting_) closesocket(static_cast<SOCKET>(s));
    close_socket(fd_);
}

ClosedPort::ClosedPort() : port_(0) {
    fd_ = static_cast<std::intptr_t>(bound_socket(false, -1, 0, port_));
}
ClosedPort::~ClosedPort() {
    close_socket(fd_);
}

}  // namespace devices_test
