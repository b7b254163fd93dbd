/*
 * Sends one block of bytes over a new TCP connection and reports success only once the peer has
 * acknowledged them. send_all_to starts Winsock, makes a non-blocking socket, then connects, sends
 * and closes in that order; the first failure ends the call with a TcpError. The connect has a
 * timeout of its own, while sending and closing share one ProgressDeadline, which is told whenever
 * bytes move. The closing step takes the handle out of its Socket owner, so nothing can use the
 * socket afterwards.
 */
#include "platform/tcp.hpp"

#include <winsock2.h>
#include <ws2tcpip.h>

#include <climits>
#include <cstring>
#include <utility>

#include "platform/progress_deadline.hpp"

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Winsock is counted: each call starts it and ends it, so the command keeps no state.
class WinsockSession {
  public:
    WinsockSession() { started_ = WSAStartup(MAKEWORD(2, 2), &data_) == 0; }
    ~WinsockSession() {
        // Only a successful WSAStartup may be paired with a WSACleanup.
        if (started_) WSACleanup();
    }
    bool started() const { return started_; }

  private:
    WSADATA data_{};
    bool started_ = false;
};

class Socket {
  public:
    explicit Socket(SOCKET s) : socket_(s) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() {
        if (socket_ != INVALID_SOCKET) closesocket(socket_);
    }
    SOCKET get() const { return socket_; }
    // Leaves INVALID_SOCKET behind, so the destructor does not close a handle that the caller now
    // owns.
    SOCKET release() { return std::exchange(socket_, INVALID_SOCKET); }

  private:
    SOCKET socket_;
};

int to_sockaddr(const SocketAddress& address, sockaddr_storage& storage) {
    // Clears the fields not set below, such as the IPv6 scope id and flow label.
    std::memset(&storage, 0, sizeof storage);
    if (address.family == SocketAddress::Family::ipv4) {
        auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
        v4->sin_family = AF_INET;
        // Ports travel high byte first: 9100 is 0x238C and is stored as 23 8C. The host bytes are
        // copied as they are, so they must already be in network order.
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

// Rounds up, so that a wait does not end just short of the deadline, and turns a passed deadline
// into zero, which makes select poll once. With 1.5 s left the result is 1 second and 500000
// microseconds.
timeval time_until(Clock::time_point deadline) {
    auto left = std::chrono::ceil<std::chrono::microseconds>(deadline - Clock::now()).count();
    if (left < 0) left = 0;
    return timeval{.tv_sec = static_cast<long>(left / 1000000),
                   .tv_usec = static_cast<long>(left % 1000000)};
}

// Waits until the socket can take bytes (or, while connecting, has failed); false on the
// deadline.
std::expected<bool, int> wait_writable(SOCKET s, Clock::time_point deadline) {
    fd_set writable;
    // Winsock reports a failed non-blocking connect in this set, not in the writable one; without
    // it a refused connection would look like a timeout.
    fd_set failed;
    FD_ZERO(&writable);
    FD_ZERO(&failed);
    FD_SET(s, &writable);
    FD_SET(s, &failed);
    timeval timeout = time_until(deadline);
    int ready = select(0, nullptr, &writable, &failed, &timeout);
    if (ready == SOCKET_ERROR) return std::unexpected(WSAGetLastError());
    return ready > 0;
}

std::expected<void, TcpError> connect_with_timeout(SOCKET s, const SocketAddress& address,
                                                   std::chrono::milliseconds timeout) {
    sockaddr_storage storage;
    int length = to_sockaddr(address, storage);
    auto deadline = Clock::now() + timeout;
    if (connect(s, reinterpret_cast<sockaddr*>(&storage), length) == 0) return {};
    int error = WSAGetLastError();
    // WSAEWOULDBLOCK only means that the connect is under way; other codes are final.
    if (error != WSAEWOULDBLOCK)
        return std::unexpected(TcpError{TcpFailure::connect_failed, error});
    auto ready = wait_writable(s, deadline);
    if (!ready) return std::unexpected(TcpError{TcpFailure::connect_failed, ready.error()});
    if (!*ready) return std::unexpected(TcpError{TcpFailure::connect_timed_out});
    // select wakes for success and failure alike, so SO_ERROR has to tell them apart; 0 means
    // connected.
    int socket_error = 0;
    int size = sizeof socket_error;
    if (getsockopt(s, SOL_SOCKET, SO_ERROR, reinterpret_cast<char*>(&socket_error), &size) != 0)
        socket_error = WSAGetLastError();
    if (socket_error != 0)
        return std::unexpected(TcpError{TcpFailure::connect_failed, socket_error});
    return {};
}

std::expected<void, TcpError> send_everything(SOCKET s, std::span<const std::uint8_t> data,
                                              ProgressDeadline& deadline) {
    while (!data.empty()) {
        // send takes an int length, so a longer span goes out in pieces.
        int chunk = data.size() > INT_MAX ? INT_MAX : static_cast<int>(data.size());
        int sent = send(s, reinterpret_cast<const char*>(data.data()), chunk, 0);
        if (sent > 0) {
            // send may take only part of the chunk: if 65536 of 100000 bytes go, the next round
            // offers the other 34464.
            data = data.subspan(static_cast<std::size_t>(sent));
            deadline.moved_on();
            continue;
        }
        if (sent == 0) return std::unexpected(TcpError{TcpFailure::send_wrote_zero});
        int error = WSAGetLastError();
        if (error == WSAEINTR) continue;
        if (error != WSAEWOULDBLOCK)
            return std::unexpected(TcpError{TcpFailure::send_failed, error});
        // The send buffer is full. The deadline is asked for again before each wait, because
        // moved_on may have been called since the last one.
        auto ready = wait_writable(s, deadline.at());
        if (!ready) return std::unexpected(TcpError{TcpFailure::send_failed, ready.error()});
        if (!*ready) return std::unexpected(TcpError{TcpFailure::send_timed_out});
    }
    return {};
}

// Closes the socket once the peer has acknowledged every byte: a blocking close that lingers
// returns as soon as the queue is empty, or when the linger time has passed, after resetting
// the connection. Only its duration tells the two apart.
std::expected<void, TcpError> close_when_acknowledged(Socket& socket,
                                                      const ProgressDeadline& deadline) {
    // The linger time is in whole seconds, so 2.3 s left becomes 3. Zero must not pass, since
    // closing with a linger of 0 resets the connection at once.
    auto left = std::chrono::ceil<std::chrono::seconds>(deadline.at() - Clock::now());
    if (left.count() <= 0) return std::unexpected(TcpError{TcpFailure::send_timed_out});
    u_long blocking = 0;
    linger lingering{.l_onoff = 1, .l_linger = static_cast<u_short>(left.count())};
    // The socket has to block again: closing a non-blocking one with a linger time fails with
    // WSAEWOULDBLOCK instead of waiting.
    if (ioctlsocket(socket.get(), FIONBIO, &blocking) != 0 ||
        setsockopt(socket.get(), SOL_SOCKET, SO_LINGER, reinterpret_cast<const char*>(&lingering),
                   sizeof lingering) != 0)
        return std::unexpected(TcpError{TcpFailure::send_failed, WSAGetLastError()});
    auto started = Clock::now();
    if (closesocket(socket.release()) != 0)
        return std::unexpected(TcpError{TcpFailure::send_failed, WSAGetLastError()});
    // The 100 ms of slack covers a linger that ends slightly early: with 3 s allowed, a close that
    // took 2.9 s or more counts as timed out.
    if (Clock::now() - started >= left - std::chrono::milliseconds(100))
        return std::unexpected(TcpError{TcpFailure::send_timed_out});
    return {};
}

}  // namespace

std::expected<void, TcpError> send_all_to(const SocketAddress& address,
                                          std::span<const std::uint8_t> data,
                                          const TcpSendOptions& options) {
    // Declared before the socket, so it is destroyed after it and closesocket still runs inside a
    // started Winsock.
    WinsockSession session;
    if (!session.started())
        return std::unexpected(TcpError{TcpFailure::connect_failed, WSAGetLastError()});
    int family = address.family == SocketAddress::Family::ipv4 ? AF_INET : AF_INET6;
    Socket socket(WSASocketW(family, SOCK_STREAM, IPPROTO_TCP, nullptr, 0,
                             WSA_FLAG_OVERLAPPED | WSA_FLAG_NO_HANDLE_INHERIT));
    if (socket.get() == INVALID_SOCKET)
        return std::unexpected(TcpError{TcpFailure::connect_failed, WSAGetLastError()});
    // Non-blocking, so that both the connect and the sends wait only as long as we allow.
    u_long non_blocking = 1;
    if (ioctlsocket(socket.get(), FIONBIO, &non_blocking) != 0)
        return std::unexpected(TcpError{TcpFailure::connect_failed, WSAGetLastError()});
    // A small send buffer keeps the bytes the printer has not taken in our hands, where each
    // one it takes counts as progress; only this much is left for the close to wait for.
    int send_buffer = 64 * 1024;
    if (setsockopt(socket.get(), SOL_SOCKET, SO_SNDBUF, reinterpret_cast<const char*>(&send_buffer),
                   sizeof send_buffer) != 0)
        return std::unexpected(TcpError{TcpFailure::connect_failed, WSAGetLastError()});
    if (auto connected = connect_with_timeout(socket.get(), address, options.connect_timeout);
        !connected)
        return connected;
    ProgressDeadline deadline(options.progress_bound, options.send_cap);
    if (auto sent = send_everything(socket.get(), data, deadline); !sent) return sent;
    return close_when_acknowledged(socket, deadline);
}

}  // namespace platform
