// The loopback listeners of the device tests, on Winsock.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <algorithm>
#include <stdexcept>

#include "loopback_listener.hpp"

namespace devices_test {
namespace {

// Winsock is counted: every listener keeps it started for its own life.
void start_winsock() {
    WSADATA data;
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) throw std::runtime_error("WSAStartup failed");
}

// Gives a TCP socket bound to the loopback address, with one Winsock start behind it that
// close_socket later undoes. `port` is read and written: 0 asks the system for a free port, and
// the number really bound comes back in it. A negative `listen_backlog` leaves the socket bound
// but not listening, and a `receive_buffer` of 0 keeps the system's size.
SOCKET bound_socket(bool ipv6, int listen_backlog, int receive_buffer, std::uint16_t& port) {
    start_winsock();
    SOCKET s = socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM, IPPROTO_TCP);
    if (s == INVALID_SOCKET) throw std::runtime_error("socket failed");
    // Set before listen, because accepted connections inherit the listener's buffer size.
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

// Undoes one bound_socket: the socket is closed first, then its count on Winsock is given back.
// Accepted and client sockets took no count, so they go through plain closesocket.
void close_socket(std::intptr_t s) {
    closesocket(static_cast<SOCKET>(s));
    WSACleanup();
}

// True also when the peer has closed or reset the connection, so the recv that follows may return
// 0 or an error. A timeout and a failed select both give false. 1500 ms becomes 1 s and 500000 µs.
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

std::vector<int> connection_reset_errors() {
    return {WSAECONNRESET, WSAECONNABORTED};
}

// Serves a single connection on its own thread. The thread starts last, since it reads fd_.
ReceivingListener::ReceivingListener(bool ipv6, std::uint16_t port, ReadingPace pace)
    : port_(port) {
    fd_ = static_cast<std::intptr_t>(bound_socket(ipv6, 4, pace.receive_buffer, port_));
    thread_ = std::thread([this, pace] {
        auto listener = static_cast<SOCKET>(fd_);
        if (!wait_readable(listener, 20000)) return;
        SOCKET connection = accept(listener, nullptr, nullptr);
        if (connection == INVALID_SOCKET) return;
        char chunk[65536];
        std::size_t taken = 0;
        while (wait_readable(connection, 20000)) {
            std::size_t wanted = sizeof chunk;
            // Stops a read at the pause boundary: with a chunk of 1000 and 600 taken, at most 400
            // are asked for. With a chunk of 0 reads are limited only by the buffer, and `taken`
            // is above 0 after a read, so the pause below is not reached.
            if (pace.chunk > 0) wanted = std::min(wanted, pace.chunk - taken);
            int count = recv(connection, chunk, static_cast<int>(wanted), 0);
            if (count <= 0) break;
            bytes_.insert(bytes_.end(), chunk, chunk + count);
            taken += static_cast<std::size_t>(count);
            if (taken == pace.chunk) {
                std::this_thread::sleep_for(pace.rest);
                taken = 0;
            }
        }
        closesocket(connection);
    });
}

ReceivingListener::~ReceivingListener() {
    if (thread_.joinable()) thread_.join();
    close_socket(fd_);
}

// The join makes bytes_ complete and lets it be read without a lock. It waits until the sender
// closes or stays quiet for 20 seconds; a second call finds the thread joined and returns the same
// bytes.
std::vector<std::uint8_t> ReceivingListener::received() {
    if (thread_.joinable()) thread_.join();
    return bytes_;
}

ResettingListener::ResettingListener(std::size_t before_reset) : port_(0) {
    fd_ = static_cast<std::intptr_t>(bound_socket(false, 4, 0, port_));
    thread_ = std::thread([this, before_reset] {
        auto listener = static_cast<SOCKET>(fd_);
        if (!wait_readable(listener, 20000)) return;
        SOCKET connection = accept(listener, nullptr, nullptr);
        if (connection == INVALID_SOCKET) return;
        std::vector<char> chunk(before_reset);
        std::size_t taken = 0;
        // Asks only for what is left of `before_reset`, so later bytes stay unread; 0 skips the
        // loop and goes straight to the close.
        while (taken < before_reset && wait_readable(connection, 20000)) {
            int count = recv(connection, chunk.data(), static_cast<int>(before_reset - taken), 0);
            if (count <= 0) break;
            taken += static_cast<std::size_t>(count);
        }
        // The end of its reply first, as a printer closing a job does; then a linger time of
        // zero makes the close a reset.
        shutdown(connection, SD_SEND);
        // Gives the peer time to see the end of the stream before the reset arrives.
        Sleep(100);
        linger reset{.l_onoff = 1, .l_linger = 0};
        setsockopt(connection, SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&reset),
                   sizeof reset);
        closesocket(connection);
    });
}
ResettingListener::~ResettingListener() {
    thread_.join();
    close_socket(fd_);
}

// Nothing accepts or reads here: the system completes the connection from the backlog, and a
// sender stalls once the small receive buffer and its own send buffer are full.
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
    // These connections are never accepted, so they occupy the backlog. Non-blocking mode keeps
    // connect from holding up the constructor when the queue has no room.
    for (int i = 0; i < 3; ++i) {
        SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
        u_long non_blocking = 1;
        ioctlsocket(s, FIONBIO, &non_blocking);
        connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address);
        waiting_.push_back(static_cast<std::intptr_t>(s));
    }
    // The connects return before their handshakes are done; this lets them settle into the queue.
    Sleep(100);
}

FullQueueListener::~FullQueueListener() {
    for (auto s : waiting_) closesocket(static_cast<SOCKET>(s));
    close_socket(fd_);
}

// Bound without listen: connections are refused, while the held socket keeps the system from
// handing the port number to another.
ClosedPort::ClosedPort() : port_(0) {
    fd_ = static_cast<std::intptr_t>(bound_socket(false, -1, 0, port_));
}
ClosedPort::~ClosedPort() {
    close_socket(fd_);
}

}  // namespace devices_test
