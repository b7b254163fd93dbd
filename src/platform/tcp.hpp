// A TCP connection to a literal socket address: connect with a time-out, send everything, wait
// until the peer has acknowledged it, close.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

struct SocketAddress {
    enum class Family { ipv4, ipv6 };
    Family family = Family::ipv4;
    std::array<std::uint8_t, 16> host{};  // network order; the first four bytes for IPv4
    std::uint16_t port = 0;

    bool operator==(const SocketAddress&) const = default;
};

// "a.b.c.d:port" or "[ipv6]:port", literal only: nothing is looked up.
std::optional<SocketAddress> parse_socket_address(std::string_view text);

enum class TcpFailure {
    connect_timed_out,  // no connection within the connect time-out
    connect_failed,     // refused, unreachable...: `os_error` says which
    send_timed_out,     // the peer took no byte for the progress bound, or the cap passed
    send_failed,        // the system refused a send: `os_error` says why
    send_wrote_zero,    // a send accepted no byte
};

struct TcpError {
    TcpFailure failure;
    int os_error = 0;
};

struct TcpSendOptions {
    std::chrono::milliseconds connect_timeout;
    // The longest the peer may go without taking a byte, sent or acknowledged.
    std::chrono::milliseconds progress_bound;
    // The longest the whole send may last, however steadily the peer takes bytes.
    std::chrono::milliseconds send_cap;
};

// Connects, sends every byte (a send interrupted by a signal is repeated), waits until the peer
// has acknowledged every byte and closes without an orderly shutdown. Bytes that only reached
// the system's buffers are not delivered: a peer that never acknowledges them fails the send.
// The socket is closed on every path.
std::expected<void, TcpError> send_all_to(const SocketAddress& address,
                                          std::span<const std::uint8_t> data,
                                          const TcpSendOptions& options);

}  // namespace platform
